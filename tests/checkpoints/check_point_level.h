/*
 * Builds a complete checkpoint level in code and gives the tests short ways to reach and drive it.
 * AddLevel registers a scene whose builder calls BuildLevel, and the accessors find the objects by
 * path once that scene is loaded. Enter hands a contact directly to the colliders, so no physics
 * step has to bring two objects together. Results are read back from the prefs, the trace log and
 * the player's position.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "checkpoints/check_point.h"
#include "checkpoints/check_point_able_object.h"
#include "checkpoints/check_point_manager.h"
#include "checkpoints/check_point_slider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/ui/slider.h"
#include "support/engine_fixture.h"

namespace testing_support {

/// What a level's builder made, for tweaks before any hook runs.
struct CheckPointLevelParts {
    platform::SceneObject* player = nullptr;
    platform::SceneObject* managerObject = nullptr;
    CheckPointSystem::CheckPointManager* manager = nullptr;
    std::vector<platform::SceneObject*> points;  // "CP0", "CP1", ... below the manager
    // Null when the options ask for no slider, unless a tweak creates one and fills this in.
    platform::SceneObject* sliderObject = nullptr;
};

struct CheckPointLevelOptions {
    int checkPoints = 5;
    bool slider = true;
    bool ableObject = true;
    std::vector<std::string> tags{"Player"};
    // Called last by BuildLevel, when the tags and slider are already assigned, so it can override
    // any of them.
    std::function<void(platform::Engine&, CheckPointLevelParts&)> tweak{};
};

/// A level: a player tagged "Player" with a collider and a CheckPointAbleObject, a manager
/// object "CheckPoints" with checkpoints "CP<i>" below it (at z = 10 i, yaw 30 i degrees)
/// and a progress slider "Progress".
class CheckPointLevelTest : public EngineTest {
  protected:
    static constexpr const char* kKey = "CurrentCheckPoint";
    // Far from every point position, so a player still standing here has not been placed by the
    // manager.
    static constexpr platform::Vec3 kPlayerStart{100, 5, -3};

    // Writes() counts trace lines, so tracing must be on before the first prefs access.
    CheckPointLevelTest() { engine.GetLog().SetTracing(true); }

    static platform::Vec3 PointPosition(int i) { return {0, 0, 10.0f * static_cast<float>(i)}; }

    void AddLevel(const std::string& name, CheckPointLevelOptions options = {}) {
        // The options are copied into the builder because it runs at load time, after this call
        // has returned.
        AddScene(name, [options](platform::Engine& e) { BuildLevel(e, options); });
    }

    // Static, so a scene builder can call it without a fixture pointer and combine it with objects
    // of its own.
    static CheckPointLevelParts BuildLevel(platform::Engine& e,
                                           const CheckPointLevelOptions& options = {}) {
        CheckPointLevelParts parts;
        parts.player = e.CreateObject("Player");
        parts.player->SetTag("Player");
        parts.player->GetTransform().SetPosition(kPlayerStart);
        parts.player->AddComponent<platform::CapsuleCollider>();
        if (options.ableObject)
            parts.player->AddComponent<CheckPointSystem::CheckPointAbleObject>();

        parts.managerObject = e.CreateObject("CheckPoints");
        parts.manager = parts.managerObject->AddComponent<CheckPointSystem::CheckPointManager>();
        parts.manager->_tagsToDetect = options.tags;
        for (int i = 0; i < options.checkPoints; ++i) {
            platform::SceneObject* cp =
                e.CreateObject("CP" + std::to_string(i), parts.managerObject);
            cp->GetTransform().SetPosition(PointPosition(i));
            cp->GetTransform().SetEulerAngles({0, 30.0f * static_cast<float>(i), 0});
            cp->AddComponent<platform::BoxCollider>();
            cp->AddComponent<CheckPointSystem::CheckPoint>();
            parts.points.push_back(cp);
        }
        if (options.slider) {
            parts.sliderObject = e.CreateObject("Progress");
            parts.sliderObject->AddComponent<platform::Slider>();
            parts.manager->_slider =
                parts.sliderObject->AddComponent<CheckPointSystem::UI::CheckPointSlider>();
        }
        if (options.tweak) options.tweak(e, parts);
        return parts;
    }

    CheckPointSystem::CheckPointManager& Manager() {
        return *Find("CheckPoints")->GetComponent<CheckPointSystem::CheckPointManager>();
    }
    CheckPointSystem::CheckPoint& Point(int i) {
        return *Find("CheckPoints/CP" + std::to_string(i))
                    ->GetComponent<CheckPointSystem::CheckPoint>();
    }
    platform::SceneObject& Player() { return *Find("Player"); }
    platform::Slider& Progress() { return *Find("Progress")->GetComponent<platform::Slider>(); }

    /// `who` enters checkpoint `point`'s trigger, as the physics would report it.
    void Enter(platform::SceneObject& point, platform::SceneObject& who) {
        // Both results are dereferenced unchecked, so each object must have a collider by the time
        // of the call.
        platform::DeliverContact(*point.GetComponent<platform::Collider>(),
                                 *who.GetComponent<platform::Collider>(), /*begin=*/true);
    }
    void Enter(int i) { Enter(Point(i).Object(), Player()); }

    // -100 means the key is absent; it differs from every index the tests store, including -1.
    int SavedIndex() { return engine.Prefs().GetInt(kKey, -100); }
    /// How many times the key was written since the test began.
    int Writes() const {
        int n = 0;
        for (const auto& t : Texts(platform::LogLevel::Trace))
            n += t.rfind(std::string("prefs set ") + kKey + " ", 0) == 0;
        return n;
    }
    bool PlayerOn(int i) {
        return platform::Near(Player().GetTransform().Position(), PointPosition(i));
    }

    platform::SceneObject* Find(const std::string& path) {
        // A missing path is recorded as a failure, but the test goes on and gets the null, so the
        // accessors that dereference the result need the object to exist.
        platform::SceneObject* o = engine.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
};

}  // namespace testing_support
