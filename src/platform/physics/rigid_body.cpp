#include "platform/physics/rigid_body.h"

#include "platform/registry.h"

namespace platform {

void RigidBody::Reflect(TypeBuilder<RigidBody>& t) {
    t.Field("velocity", &RigidBody::velocity_)
        .Field("isKinematic", &RigidBody::isKinematic_)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("mass", &RigidBody::mass);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::RigidBody, RigidBody)
