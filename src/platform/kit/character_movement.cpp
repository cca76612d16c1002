/*
 * Turns the movement input into motion each frame, by setting the rigid body's velocity when there
 * is one and by moving the transform otherwise.
 */
#include "platform/kit/character_movement.h"

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/registration.h"

namespace platform {

void CharacterMovement::OnFrame() {
    Input* input = GetEngine().Extension<Input>();
    if (input == nullptr) return;
    Vec2 move = input->Movement();
    Vec3 walk{move.x * moveSpeed, 0, move.y * moveSpeed};
    if (RigidBody* body = Object().GetComponent<RigidBody>()) {
        // Starts from the current velocity so that the vertical part, a fall or a jump under way,
        // survives the new walking speed.
        Vec3 v = body->Velocity();
        v.x = walk.x;
        v.z = walk.z;
        // The jump replaces the vertical speed: impulse 5 and mass 2 give 2.5. Testing the mass
        // avoids dividing by zero.
        if (input->JumpPressed()) v.y = body->mass > 0 ? jumpImpulse / body->mass : jumpImpulse;
        body->SetVelocity(v);
        return;
    }
    float dt = GetEngine().GetTime().DeltaTime();
    Transform& t = Object().GetTransform();
    t.SetPosition(t.Position() + walk * dt);
}

void CharacterMovement::Reflect(TypeBuilder<CharacterMovement>& t) {
    t.Field("moveSpeed", &CharacterMovement::moveSpeed)
        .Field("jumpImpulse", &CharacterMovement::jumpImpulse);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::CharacterMovement, CharacterMovement)
