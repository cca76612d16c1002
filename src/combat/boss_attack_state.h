#pragma once

#include <string>

#include "combat/boss_state.h"
#include "combat/enemy_weapon.h"
#include "platform/ref.h"

/// The boss turns to its player and fires its enemy weapon every frame; the weapon's
/// cooldown paces the shots, and they go to the weapon's own target.
///
/// The weapon is kept on the asset, so bosses sharing it fire the weapon of the one that
/// entered last; it is a handle, so a removed boss's weapon reads as none.
class BossAttackState : public BossState {
  public:
    std::string attackAnimationName = "Attack";

    void Enter(Boss& boss) override;
    void Execute(Boss& boss) override;
    void Exit(Boss& boss) override;

    EnemyWeapon* Weapon() const { return weapon.Get(); }

    static void Reflect(platform::TypeBuilder<BossAttackState>& t);

  private:
    void Attack(Boss& boss);
    static void RotateTowardsPlayer(Boss& boss);

    platform::Ref<EnemyWeapon> weapon;
};
