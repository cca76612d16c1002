/*
 * Keeps the boss facing its player and calls its weapon's Attack on every frame of the state.
 * Enter looks up the weapon that Execute uses, so it has to run first for each boss.
 */
#include "combat/boss_attack_state.h"

#include "combat/boss.h"
#include "platform/engine.h"
#include "platform/registration.h"

void BossAttackState::Enter(Boss& boss) {
    boss.GetEngine().GetLog().Info("Entering Attack State");
    RotateTowardsPlayer(boss);
    if (platform::AnimationController* animator = boss.animator.Get())
        if (!attackAnimationName.empty()) animator->Play(attackAnimationName);
    weapon = boss.Object().GetComponent<EnemyWeapon>();
}

void BossAttackState::Execute(Boss& boss) {
    Attack(boss);
    // The attack may destroy the boss, whose transform must not be used after that.
    if (!boss.IsDestroyed()) RotateTowardsPlayer(boss);
}

void BossAttackState::Exit(Boss& boss) {
    boss.GetEngine().GetLog().Info("Exiting Attack State");
}

void BossAttackState::Attack(Boss& boss) {
    if (EnemyWeapon* w = weapon.Get())
        w->Attack();
    else
        boss.GetEngine().GetLog().Warning("EnemyWeapon not found on Boss!");
}

void BossAttackState::RotateTowardsPlayer(Boss& boss) {
    platform::SceneObject* player = boss.player.Get();
    if (player == nullptr) return;
    platform::Transform& t = boss.Object().GetTransform();
    platform::Vec3 flat = player->GetTransform().Position() - t.Position();
    // Dropping the height difference makes the boss turn without tilting up or down.
    flat.y = 0;
    // The limit applies to the squared length, so within about 0.03 units (0.03 squared is 0.0009)
    // the boss keeps its rotation instead of facing a near-zero direction.
    if (platform::Vec3::Dot(flat, flat) > 0.001f)
        t.SetRotation(platform::Quat::LookRotation(flat, platform::Vec3::Up()));
}

void BossAttackState::Reflect(platform::TypeBuilder<BossAttackState>& t) {
    ReflectCommon(t);
    t.Field("attackAnimationName", &BossAttackState::attackAnimationName)
        .Note("assetMenu", "BossStates/AttackState");
}

GAME_REGISTER_TYPE(BossAttackState)
