/*
 * Fires through the base's SpawnProjectile, which also restarts the cooldown tested here.
 */
#include "combat/enemy_weapon.h"

#include "platform/engine.h"
#include "platform/registration.h"

void EnemyWeapon::Attack() {
    platform::SceneObject* aim = target.Get();
    if (aim == nullptr || !CanFire()) return;
    GetEngine().GetLog().Info("Enemy attacks with projectile!");
    // The target's position is read once per shot, so later movement does not bend it.
    SpawnProjectile(aim->GetTransform().Position());
}

void EnemyWeapon::Reflect(platform::TypeBuilder<EnemyWeapon>& t) {
    ReflectCommon(t);
    t.Field("target", &EnemyWeapon::target);
}

GAME_REGISTER_TYPE(EnemyWeapon)
