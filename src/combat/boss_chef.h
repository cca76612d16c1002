#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/animation/animation_controller.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/nav/nav_agent.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// The second boss type: idles for 5 seconds, then walks towards the player for `_walkTime`
/// and stands to shoot at the player for `_attackTime`, in turn, for as long as it runs. Its
/// timers count physics steps. Each shot places a copy of `_projectile` at the shoot point and
/// turns it to the player; what the copy does then is the template's own business.
class BossChef : public platform::Component {
  public:
    enum class State { Start = 0, Attack = 1, Walk = 2 };
    static constexpr float kStartDelay = 5.0f;

    platform::PrefabRef _projectile;
    platform::Ref<platform::SceneObject> _shootPoint;
    float _timeBetweenShoot = 1.0f;
    float _attackTime = 5.0f;
    float _walkTime = 5.0f;
    State _currentState = State::Start;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    static void Reflect(platform::TypeBuilder<BossChef>& t);

  private:
    // What has been reported missing, so each is logged once and not every step.
    enum Missing : std::uint8_t {
        kNoPlayer = 1u << 0,
        kNoAgent = 1u << 1,
        kNoAnimator = 1u << 2,
        kNoProjectile = 1u << 3,
        kNoShootPoint = 1u << 4,
    };

    void SwitchState(State state);
    void StateChecker();
    void Shoot();
    void RotateToPlayer();
    void WalkTowardsPlayer();
    void SetTrigger(const char* name);
    platform::SceneObject* Player();
    platform::NavAgent* Agent();
    bool Report(Missing what, const std::string& text);

    float _shootTimer = 0.0f;
    float _attackTimer = 0.0f;
    float _walkingTimer = 0.0f;
    float _startTimer = 0.0f;
    platform::Ref<platform::AnimationController> _animator;
    platform::Ref<platform::SceneObject> _player;
    platform::Ref<platform::NavAgent> _agent;
    std::uint8_t _reported = 0;
};

/// Scene data names the chef's state ("Walk") or gives its number.
template <>
struct platform::EnumNames<BossChef::State> {
    static std::span<const std::string_view> List();
};
