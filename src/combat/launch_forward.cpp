/*
 * Aims the Projectile on the same object by calling its Initialize once.
 */
#include "combat/launch_forward.h"

#include "combat/projectile.h"
#include "platform/registration.h"

void LaunchForward::OnFirstFrame() {
    auto* projectile = Object().GetComponent<Projectile>();
    if (projectile == nullptr) {
        LogError("there is no Projectile on this object to launch");
        return;
    }
    const platform::Transform& t = Object().GetTransform();
    // Initialize expects a point, not a direction: from (2,0,0) facing (0,0,1) the target is
    // (2,0,1), which gives direction (0,0,1).
    projectile->Initialize(t.Position() + t.Forward());
}

void LaunchForward::Reflect(platform::TypeBuilder<LaunchForward>&) {}

GAME_REGISTER_TYPE(LaunchForward)
