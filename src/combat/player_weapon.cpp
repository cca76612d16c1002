/*
 * Turns input into at most one shot per frame: key or touch, then cooldown, then the search for
 * the nearest tagged object, whose position goes to the base's SpawnProjectile. Without an enemy
 * nothing is fired and the cooldown stays untouched.
 */
#include "combat/player_weapon.h"

#include <limits>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/registration.h"

void PlayerWeapon::OnFrame() {
    const platform::Input* input = GetEngine().Extension<platform::Input>();
    if (input == nullptr) return;
    const bool pressed = input->GetKeyDown(attackKey);
    // A resting finger counts in each frame, so it fires again whenever the cooldown ends.
    const bool touching = input->TouchCount() > 0;
    if (!pressed && !touching) return;
    // Tested before the search, which spares a scan of the tagged objects during the cooldown.
    if (!CanFire()) return;
    platform::Transform* enemy = FindClosestEnemy();
    if (enemy == nullptr) return;
    Attack(*enemy);
}

void PlayerWeapon::Attack(const platform::Transform& target) {
    GetEngine().GetLog().Info("Player attacks " + target.Object().Name() + " with projectile!");
    SpawnProjectile(target.Position());
}

platform::Transform* PlayerWeapon::FindClosestEnemy() const {
    const platform::Vec3 origin = Object().GetTransform().Position();
    float best = std::numeric_limits<float>::infinity();
    platform::Transform* candidate = nullptr;
    for (platform::SceneObject* o : GetEngine().FindAllWithTag(enemyTag)) {
        const float distance = platform::Vec3::Distance(origin, o->GetTransform().Position());
        // Strictly less keeps the first of equals: distances 5, 3, 3 pick the second object.
        if (distance < best) {
            best = distance;
            candidate = &o->GetTransform();
        }
    }
    return candidate;
}

void PlayerWeapon::Reflect(platform::TypeBuilder<PlayerWeapon>& t) {
    ReflectCommon(t);
    t.Field("attackKey", &PlayerWeapon::attackKey).Field("enemyTag", &PlayerWeapon::enemyTag);
}

GAME_REGISTER_TYPE(PlayerWeapon)
