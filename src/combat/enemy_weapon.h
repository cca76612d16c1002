#pragma once

#include "combat/weapon_base.h"

/// An enemy's weapon: fires at its `target` whenever it is asked and ready; whoever asks (a
/// boss's attack state, every frame) leaves the pace to the cooldown.
class EnemyWeapon : public WeaponBase {
  public:
    platform::Ref<platform::SceneObject> target;

    void Attack() override;

    static void Reflect(platform::TypeBuilder<EnemyWeapon>& t);
};
