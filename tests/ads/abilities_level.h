/*
 * Builds the level that the ability tests run in and gives them short access to its parts.
 * AddLevel registers a scene under a name, and Build fills it when the engine loads it. The
 * accessors then look the live components up in the engine on each call, so they are meant for use
 * after a load.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/abilities_manager.h"
#include "ads/ad_manager.h"
#include "ads/jump_up_ability.h"
#include "ads/speed_up_ability.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/character_movement.h"
#include "platform/ui/image.h"
#include "support/ads_fixture.h"

namespace testing_support {

// What a test can vary in the level: whether an ad manager exists, whether the speed icon animates
// and how many sprites it has.
struct AbilitiesLevelOptions {
    bool adManager = true;
    bool animate = true;
    int sprites = 3;  // "S0", "S1", ...
};

/// A level with the kit's controllers (speed 3, jump impulse 4, field of view 70), an ad
/// manager that shows nothing at start, and "Abilities" with the manager, "Speed" (with its
/// icon "Icon") and "Jump" below it.
class AbilitiesLevelTest : public AdsTest {
  protected:
  public:
    static constexpr float kSpeed = 3.0f;
    static constexpr float kJump = 4.0f;

  protected:
    void AddLevel(const std::string& name, AbilitiesLevelOptions options = {}) {
        // The options are captured by value because the builder runs at a later load, when the
        // caller's object may be gone. Build is static, so the builder needs no pointer to the
        // fixture.
        AddScene(name, [options](platform::Engine& e) { Build(e, options); });
    }
    static void Build(platform::Engine& e, const AbilitiesLevelOptions& options) {
        auto* move = e.CreateObject("Player")->AddComponent<platform::CharacterMovement>();
        move->moveSpeed = kSpeed;
        move->jumpImpulse = kJump;
        e.CreateObject("Camera")->AddComponent<platform::CameraRig>()->normalFieldOfView = 70;
        if (options.adManager) {
            auto* ads = e.CreateObject("Ads")->AddComponent<AdManager>();
            ads->_showBannerOnStart = false;
            ads->_showInterstitialOnStart = false;
        }
        platform::SceneObject* root = e.CreateObject("Abilities");
        root->AddComponent<AbilitiesManager>();
        // Speed is created before Jump, and the manager's tests expect its abilities in that
        // order.
        auto* speed = e.CreateObject("Speed", root)->AddComponent<SpeedUpAbility>();
        speed->_animate = options.animate;
        // The icon is a root object, not a child of "Speed", which is why Icon() finds it by the
        // plain path "Icon".
        speed->_speedImage = e.CreateObject("Icon")->AddComponent<platform::Image>();
        for (int i = 0; i < options.sprites; ++i) {
            auto sprite = std::make_shared<platform::Sprite>();
            sprite->SetAssetName("S" + std::to_string(i));
            speed->_sprites.push_back(sprite);
        }
        e.CreateObject("Jump", root)->AddComponent<JumpUpAbility>();
    }

    platform::CharacterMovement& Movement() {
        // Dereferenced without a check, as in the accessors below: calling one when its component
        // is not alive is undefined behaviour, so a test that removes a component must not ask for
        // it afterwards.
        return *engine.FindComponent<platform::CharacterMovement>();
    }
    platform::CameraRig& Rig() { return *engine.FindComponent<platform::CameraRig>(); }
    AbilitiesManager& Manager() { return *engine.FindComponent<AbilitiesManager>(); }
    SpeedUpAbility& Speed() { return *engine.FindComponent<SpeedUpAbility>(); }
    JumpUpAbility& Jump() { return *engine.FindComponent<JumpUpAbility>(); }
    platform::Image& Icon() { return *engine.FindByPath("Icon")->GetComponent<platform::Image>(); }
    std::string IconSprite() {
        // "none" stands for an icon without a sprite, so tests can compare plain strings.
        return Icon().GetSprite() ? Icon().GetSprite()->AssetName() : std::string("none");
    }
};

}  // namespace testing_support
