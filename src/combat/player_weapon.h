#pragma once

#include <string>

#include "combat/weapon_base.h"
#include "platform/input/key.h"
#include "platform/transform.h"

/// The player's weapon. It fires by itself: in every frame in which `attackKey` goes down or
/// a finger is on the screen, once ready, at the nearest active object tagged `enemyTag`.
class PlayerWeapon : public WeaponBase {
  public:
    platform::Key attackKey = platform::Key::Mouse0;
    std::string enemyTag = "Enemy";

    /// Does nothing: the weapon fires from its own every-frame step.
    void Attack() override {}
    /// One shot at the target's current position now, without the readiness test. Declared
    /// beside the override so that neither hides the other.
    void Attack(const platform::Transform& target);

    /// The nearest active object tagged `enemyTag`, measured from the weapon's own object;
    /// of two at the same distance, the one found first. Null when there is none.
    platform::Transform* FindClosestEnemy() const;

    void OnFrame() override;

    static void Reflect(platform::TypeBuilder<PlayerWeapon>& t);
};
