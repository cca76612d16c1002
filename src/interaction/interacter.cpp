/*
 * Connects two input actions to a shared attempt routine for as long as the component is enabled.
 * Each handler reduces its input to one screen point, has the main camera turn that into a ray and
 * hands the ray to InteractAtPointerPos. There the first collider hit leads to an interactable,
 * and _currentPickableObject, which lasts from one attempt to the next, decides whether a pickable
 * is tried, let go or left alone. OnCreate has to run before OnEnabled, which does nothing without
 * the action map.
 */
#include "interaction/interacter.h"

#include "interaction/objects/interactable_object.h"
#include "interaction/objects/pickable_object.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/registration.h"

namespace InteractSystem {

using Objects::InteractableObject;
using Objects::PickableObject;

Objects::PickableObject* Interacter::CurrentPickableObject() const {
    return _currentPickableObject.Get();
}

void Interacter::OnCreate() {
    _controlls = std::make_unique<Input::InteracterActionMap>();
    // Interact1_started needs two touches reported at the same time, hence multi-touch.
    if (auto* input = GetEngine().Extension<platform::Input>()) input->SetMultiTouch(true);
}

void Interacter::OnEnabled() {
    if (!_controlls) return;
    Input::InteracterActionMap::PlayerActions player = _controlls->Player();
    // The receiver is connected before its action is enabled, so no notice can arrive unheard. The
    // connection is kept because OnDisabled needs it to disconnect.
    _interactStarted = player.Interact().Started().Connect(
        this, [this](const platform::ActionNotice& c) { Interact_started(c); });
    player.Interact().Enable();
    _interact1Started = player.Interact1().Started().Connect(
        this, [this](const platform::ActionNotice& c) { Interact1_started(c); });
    player.Interact1().Enable();
}

void Interacter::OnDisabled() {
    // Once the wrapper is gone there is nothing to undo: destroying its asset has already dropped
    // the receivers.
    if (!_controlls) return;
    Input::InteracterActionMap::PlayerActions player = _controlls->Player();
    player.Interact().Started().Disconnect(_interactStarted);
    player.Interact().Disable();
    player.Interact1().Started().Disconnect(_interact1Started);
    player.Interact1().Disable();
}

platform::Camera* Interacter::MainCamera() const {
    platform::SceneObject* main = GetEngine().MainCamera();
    if (main == nullptr) {
        LogWarning(
            "there is no main camera (an active object tagged \"MainCamera\"); nothing is "
            "tried");
        return nullptr;
    }
    auto* camera = main->GetComponent<platform::Camera>();
    if (camera == nullptr)
        LogWarning("the main camera '" + main->Path() + "' has no Camera; nothing is tried");
    return camera;
}

void Interacter::Interact_started(const platform::ActionNotice& /*context*/) {
    platform::Camera* camera = MainCamera();
    if (camera == nullptr) return;
    const auto* input = GetEngine().Extension<platform::Input>();
    const platform::Vec2 pointer = input != nullptr ? input->PointerPosition() : platform::Vec2{};
    InteractAtPointerPos(camera->ScreenPointToRay({pointer.x, pointer.y, 0}));
    GetEngine().GetLog().Info("Interact0");
}

void Interacter::Interact1_started(const platform::ActionNotice& /*context*/) {
    const auto* input = GetEngine().Extension<platform::Input>();
    if (input == nullptr) return;
    const std::vector<platform::Touch> touches = input->Touches();
    // Guards the read of touches[1] below. With one finger down the list has one entry, and the
    // method ends before the camera is looked up, so no camera warning is logged either.
    if (touches.size() < 2) return;
    platform::Camera* camera = MainCamera();
    if (camera == nullptr) return;
    // Where the second finger began, not where it is now.
    const platform::Vec2 start = touches[1].start;
    InteractAtPointerPos(camera->ScreenPointToRay({start.x, start.y, 0}));
    GetEngine().GetLog().Info("Interact1");
}

void Interacter::InteractAtPointerPos(const platform::Ray& raycast) {
    platform::PhysicsWorld* world = platform::PhysicsWorld::Of(GetEngine());
    if (world == nullptr) return;
    // The last argument is a layer mask: to hit layers 3 and 5 it must be 8 + 32 = 40.
    std::optional<platform::RayHit> hit = world->Raycast(
        raycast.origin, raycast.direction, _maxDistanceToObject, _interactableObjectLayer);
    // Only the first hit counts; nothing behind it is tried. This return and the other early ones
    // above the pickable test raise no event.
    if (!hit || hit->collider == nullptr || !hit->collider->Enabled()) return;
    platform::SceneObject& object = hit->collider->Object();
    InteractableObject* interactable = object.GetComponent<InteractableObject>();
    if (interactable == nullptr) return;

    if (PickableObject* pickable = object.GetComponent<PickableObject>()) {
        PickableObject* held = _currentPickableObject.Get();
        // With A held, a tap on A takes this branch and a tap on B the next one, which leaves A
        // recorded. The record is cleared after the call, so this method still counts A as held
        // while TryToInteract runs. This path returns without raising OnTriedToInteract.
        if (held != nullptr && static_cast<InteractableObject*>(held) == interactable) {
            interactable->TryToInteract(this);
            _currentPickableObject = nullptr;
            return;
        }
        if (held != nullptr) {
            OnTriedToInteract.Raise();  // another one is held: nothing is tried
            return;
        }
        // Recorded whether the pickup happens or is refused: the attempt reports nothing.
        interactable->TryToInteract(this);
        _currentPickableObject = pickable;
    } else {
        interactable->TryToInteract(this);
    }
    OnTriedToInteract.Raise();
}

void Interacter::OnRemoved() {
    // Its own input actions go with it, not at the end of the frame.
    _controlls.reset();
}

void Interacter::Reflect(platform::TypeBuilder<Interacter>& t) {
    t.Event("OnTriedToInteract", &Interacter::OnTriedToInteract)
        .Field("PickUpPoint", &Interacter::PickUpPoint)
        .Field("_maxDistanceToObject", &Interacter::_maxDistanceToObject)
        .Field("_interactableObjectLayer", &Interacter::_interactableObjectLayer)
        .Field("_currentPickableObject", &Interacter::_currentPickableObject)
        .Observe("heldObject", [](const Interacter& i) {
            // Reports the held object's scene path, or an empty text when nothing is held.
            const PickableObject* held = i._currentPickableObject.Get();
            return held != nullptr ? held->Object().Path() : std::string();
        });
}

}  // namespace InteractSystem

GAME_REGISTER_TYPE_NAMED(InteractSystem::Interacter, Interacter)
