/*
 * Ties a body's enable and disable hooks to the engine's physics world and binds its settings for
 * reflection. Both hooks do nothing while no world is installed; InstallPhysics brings in bodies
 * that were enabled before it.
 */
#include "platform/physics/rigid_body.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/registration.h"

namespace platform {

void RigidBody::OnEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetEngine())) world->Register(*this);
}

void RigidBody::OnDisabled() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetEngine())) world->Unregister(*this);
}

void RigidBody::Reflect(TypeBuilder<RigidBody>& t) {
    // Fields bind to the members directly, while the observed values go through the getters.
    t.Field("velocity", &RigidBody::velocity_)
        .Field("isKinematic", &RigidBody::isKinematic_)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("mass", &RigidBody::mass, NotNegative, "a mass can't be negative")
        .Field("keepRotation", &RigidBody::keepRotation)
        .Observe("velocity", [](const RigidBody& b) { return b.Velocity(); })
        .Observe("isKinematic", [](const RigidBody& b) { return b.IsKinematic(); });
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::RigidBody, RigidBody)
