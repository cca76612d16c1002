/*
 * Lifts the player by overwriting its velocity during physics steps. The contact callbacks
 * maintain the inside flag and the body reference, and OnPhysicsStep acts when both are set.
 */
#include "level/ventilation_flight.h"

#include "platform/physics/collider.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

void VentilationFlight::OnContactBegin(platform::Collider& other) {
    platform::SceneObject& entering = other.Object();
    if (!entering.CompareTag("Player")) return;
    _playerInCollider = true;
    _playerRigidbody = entering.GetComponent<platform::RigidBody>();
    if (!_playerRigidbody)
        LogError("the player '" + entering.Path() + "' has no RigidBody; it can't be lifted");
}

void VentilationFlight::OnContactEnd(platform::Collider& other) {
    // The body reference stays; clearing the flag is enough to stop the lift.
    if (other.Object().CompareTag("Player")) _playerInCollider = false;
}

void VentilationFlight::OnPhysicsStep() {
    if (!_playerInCollider) return;
    platform::RigidBody* body = _playerRigidbody.Get();
    if (body == nullptr) return;
    const platform::Vec3 v = body->Velocity();
    // Set rather than added, so the lift doesn't build up: with _value 5, (3, -8, 1) becomes (3,
    // 5, 0).
    body->SetVelocity({v.x, _value, 0.0f});
}

void VentilationFlight::Reflect(platform::TypeBuilder<VentilationFlight>& t) {
    t.Field("_value", &VentilationFlight::_value);
}

GAME_REGISTER_TYPE(VentilationFlight)
