/*
 * Contacts only switch a flag, and the physics step does the pushing while that flag is set. The
 * player's body is looked up at the first frame and, if that found none or it has since gone,
 * again on entry.
 */
#include "level/effector_up.h"

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/registration.h"

void EffectorUp::OnFirstFrame() {
    platform::SceneObject* player = GetEngine().FindWithTag("Player");
    if (player == nullptr) {
        LogError(
            "no active object tagged \"Player\" before its first frame; it takes the "
            "player's RigidBody when the player enters");
        return;
    }
    _player = player->GetComponent<platform::RigidBody>();
    if (!_player)
        LogError("the player '" + player->Path() +
                 "' has no RigidBody; nothing is pushed until a player with one enters");
}

void EffectorUp::OnContactBegin(platform::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    // Set whether or not a body is found; the physics step checks for the body separately.
    _isPlayerEntered = true;
    // A player that came later than the first frame, or came back as a new object.
    if (!_player) _player = other.Object().GetComponent<platform::RigidBody>();
}

void EffectorUp::OnContactEnd(platform::Collider& other) {
    if (other.Object().CompareTag("Player")) _isPlayerEntered = false;
}

void EffectorUp::OnPhysicsStep() {
    if (!_isPlayerEntered) return;
    platform::RigidBody* body = _player.Get();
    if (body == nullptr) return;
    const float step = GetEngine().GetTime().PhysicsStepTime();
    // Scaling by the step makes the speed independent of the step rate: a force of 3 along up with
    // a step of 0.02 moves the player 0.06 units. The second argument makes the direction follow
    // this object's axes.
    body->Object().GetTransform().Translate(_direction * _force * step, &Object().GetTransform());
}

void EffectorUp::Reflect(platform::TypeBuilder<EffectorUp>& t) {
    t.Field("_force", &EffectorUp::_force)
        .Field("_offset", &EffectorUp::_offset)
        .Field("_direction", &EffectorUp::_direction);
}

GAME_REGISTER_TYPE(EffectorUp)
