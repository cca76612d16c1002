/*
 * Drives the chef from the physics step: StateChecker advances the timers of the current state,
 * does its work and calls SwitchState when a time is up. SwitchState sets the animation trigger
 * and stops or resumes the agent to suit the new state. It relies on the lookups made in OnCreate.
 * A missing part does not halt the cycle, as Report logs it once and the action that needs it is
 * skipped.
 */
#include "combat/boss_chef.h"

#include <array>
#include <optional>

#include "platform/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/registration.h"

std::span<const std::string_view> platform::EnumNames<BossChef::State>::List() {
    // The order must follow the enum's values, because the observer in Reflect uses the value as
    // an index: Walk is 2 and reads the third name.
    static constexpr std::array<std::string_view, 3> names = {"Start", "Attack", "Walk"};
    return names;
}

void BossChef::OnCreate() {
    _animator = Object().GetComponent<platform::AnimationController>();
    _player = GetEngine().FindWithTag("Player");
    _agent = Object().GetComponent<platform::NavAgent>();
}

void BossChef::OnFirstFrame() {
    // Replaces any _currentState given by scene data, so the chef begins with the idle delay in
    // every case.
    SwitchState(State::Start);
}

void BossChef::OnPhysicsStep() {
    StateChecker();
}

bool BossChef::Report(Missing what, const std::string& text) {
    // Each Missing value is one bit. With kNoAgent (2) and kNoProjectile (8) reported, _reported
    // is 10; 10 & 1 is 0, so a missing player is still logged, while 10 & 2 is not 0 and keeps the
    // agent quiet.
    if ((_reported & what) == 0) {
        _reported |= what;
        LogError(text);
    }
    return false;
}

platform::SceneObject* BossChef::Player() {
    // The search is made once, in OnCreate, so a player that appears later is not picked up.
    platform::SceneObject* player = _player.Get();
    if (player == nullptr)
        Report(kNoPlayer,
               "no active object tagged \"Player\" at creation; the chef neither "
               "walks to nor aims at anyone");
    return player;
}

platform::NavAgent* BossChef::Agent() {
    platform::NavAgent* agent = _agent.Get();
    if (agent == nullptr) Report(kNoAgent, "no NavAgent on this object; the chef can't walk");
    return agent;
}

void BossChef::SetTrigger(const char* name) {
    if (platform::AnimationController* animator = _animator.Get())
        animator->SetTrigger(name);
    else
        Report(kNoAnimator, "no AnimationController on this object; the chef plays no animation");
}

void BossChef::SwitchState(State state) {
    _currentState = state;
    switch (state) {
        case State::Walk:
            SetTrigger("Walk");
            // Start and Attack stop the agent, so walking has to resume it.
            if (platform::NavAgent* agent = Agent()) agent->Resume();
            break;
        case State::Attack:
            SetTrigger("Attack");
            if (platform::NavAgent* agent = Agent()) agent->Stop();
            break;
        case State::Start:
            SetTrigger("Idle");
            if (platform::NavAgent* agent = Agent()) agent->Stop();
            break;
    }
}

void BossChef::StateChecker() {
    const float dt = GetEngine().GetTime().PhysicsStepTime();
    switch (_currentState) {
        case State::Walk:
            _walkingTimer += dt;
            if (_walkingTimer >= _walkTime) {
                _walkingTimer = 0.0f;
                SwitchState(State::Attack);
            }
            WalkTowardsPlayer();
            break;
        case State::Attack:
            // This timer is not cleared when the attack ends. With 2 seconds between shots and an
            // attack of 5, shots fall at about 2 and 4 seconds, and the next attack fires after
            // about 1 second.
            _shootTimer += dt;
            _attackTimer += dt;
            RotateToPlayer();
            if (_shootTimer >= _timeBetweenShoot) {
                _shootTimer = 0.0f;
                Shoot();
            }
            // Shooting may have destroyed the chef, and SwitchState must not run on it then.
            if (IsDestroyed()) return;
            if (_attackTimer >= _attackTime) {
                _attackTimer = 0.0f;
                SwitchState(State::Walk);
            }
            break;
        case State::Start:
            _startTimer += dt;
            // Nothing switches back to Start after the first frame, so _startTimer needs no reset.
            if (_startTimer >= kStartDelay) SwitchState(State::Walk);
            break;
    }
}

void BossChef::WalkTowardsPlayer() {
    platform::SceneObject* player = Player();
    platform::NavAgent* agent = Agent();
    // Repeated on each walking step, so the chef follows a player who moves.
    if (player != nullptr && agent != nullptr)
        agent->SetDestination(player->GetTransform().Position());
}

void BossChef::RotateToPlayer() {
    platform::SceneObject* player = Player();
    if (player == nullptr) return;
    platform::Transform& t = Object().GetTransform();
    platform::Vec3 flat = player->GetTransform().Position() - t.Position();
    // Without the height difference the chef turns about the vertical axis only and stays upright.
    flat.y = 0;
    // Straight above or below there is no way to face: keep the rotation it has.
    if (flat == platform::Vec3::Zero()) return;
    t.SetRotation(platform::Quat::LookRotation(flat, platform::Vec3::Up()));
}

void BossChef::Shoot() {
    if (!_projectile) {
        Report(kNoProjectile, "_projectile is not set; the chef's shots are skipped");
        return;
    }
    platform::SceneObject* point = _shootPoint.Get();
    if (point == nullptr) {
        Report(kNoShootPoint, "_shootPoint is not set; the chef's shots are skipped");
        return;
    }
    platform::SceneObject* copy = _projectile->Instantiate(
        GetEngine(), nullptr, point->GetTransform().Position(), platform::Quat::Identity());
    if (copy == nullptr) return;
    // The copy is placed unturned and then aimed at the player's position, height included, unlike
    // the chef's own level turn. With no player it keeps the identity rotation.
    if (platform::SceneObject* player = Player())
        copy->GetTransform().LookAt(player->GetTransform(), platform::Vec3::Up());
}

void BossChef::Reflect(platform::TypeBuilder<BossChef>& t) {
    t.Field("_projectile", &BossChef::_projectile)
        .Field("_shootPoint", &BossChef::_shootPoint)
        .Field("_timeBetweenShoot", &BossChef::_timeBetweenShoot)
        .Field("_attackTime", &BossChef::_attackTime)
        .Field("_walkTime", &BossChef::_walkTime)
        .Field("_currentState", &BossChef::_currentState)
        .Note("heading:_projectile", "Settings")
        .Observe("state",
                 [](const BossChef& c) {
                     return std::string(
                         platform::EnumNames<BossChef::State>::List()[static_cast<std::size_t>(
                             c._currentState)]);
                 })
        .Requires<platform::RigidBody>()
        .Requires<platform::AnimationController>();
}

GAME_REGISTER_TYPE(BossChef)
