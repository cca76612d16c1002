#pragma once

#include <memory>
#include <string>

#include "interaction/interacter.h"
#include "interaction/objects/interactable_object.h"
#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/input/input_actions.h"
#include "platform/screen.h"
#include "support/physics_fixture.h"

namespace testing_support {

/// A room for interaction tests: the standard 1920 x 1080 screen, a main camera at the origin
/// looking along +z with a 90 degree field of view, and an interacter ("Player") that reaches 20
/// units into layer 8 with a hold point "Player/Hold" at (0, -1, 2). Interactables are unit boxes
/// on layer 8 unless told otherwise.
class InteractionTest : public PhysicsTest {
  protected:
    static constexpr int kLayer = 8;

    InteractionTest() {
        input = engine.Extension<platform::Input>();
        camera = engine.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<platform::Camera>()->fieldOfView = 90;
        platform::SceneObject* player = engine.CreateObject("Player");
        hold = Place("Hold", {0, -1, 2}, player);
        interacter = player->AddComponent<InteractSystem::Interacter>();
        interacter->PickUpPoint = hold;
        interacter->_maxDistanceToObject = 20;
        interacter->_interactableObjectLayer = 1 << kLayer;
    }

    /// The screen pixel at which `world` appears (the camera has not moved): a unit of x or
    /// y one unit ahead is 540 pixels.
    static platform::Vec2 PixelOf(const platform::Vec3& world) {
        return {960.0f + 540.0f * world.x / world.z, 540.0f + 540.0f * world.y / world.z};
    }

    template <class T = InteractSystem::Objects::InteractableObject>
    T* AddInteractable(const std::string& name, const platform::Vec3& at, int layer = kLayer,
                       platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = Place(name, at, parent);
        o->SetLayer(layer);
        AddBox(o, platform::Vec3::One());
        return o->AddComponent<T>();
    }

    /// A left click at that pixel: the button goes down in one frame and up in the next.
    void Click(const platform::Vec2& pixel) {
        input->MovePointer(pixel);
        input->Press(platform::Key::Mouse0);
        engine.Step();
        input->Release(platform::Key::Mouse0);
        engine.Step();
    }
    void Tap(platform::Key key) {
        input->Press(key);
        engine.Step();
        input->Release(key);
        engine.Step();
    }
    /// A finger held at `first` while a second taps at `second`; both fingers are lifted after.
    void SecondFingerTap(const platform::Vec2& first, const platform::Vec2& second) {
        input->BeginTouch(0, first);
        engine.Step();
        input->BeginTouch(1, second);
        engine.Step();
        input->EndTouch(1);
        engine.Step();
        input->EndTouch(0);
        engine.Step();
    }
    int InfoCount(const std::string& text) const {
        int n = 0;
        for (const std::string& t : Infos())
            n += t == text;
        return n;
    }

    platform::Input* input = nullptr;
    platform::SceneObject* camera = nullptr;
    platform::SceneObject* hold = nullptr;
    InteractSystem::Interacter* interacter = nullptr;
};

}  // namespace testing_support
