/*
 * On a successful interaction, moves each listed object to the point with the same index and then
 * settles the state. Listeners of OnInteractionSuccess run first, so they still see the objects
 * where they were. Incomplete lists are tolerated: pairs that lack a side are skipped with a
 * warning.
 */
#include "interaction/objects/game_object_restorer.h"

#include <algorithm>
#include <string>

#include "interaction/interacter.h"
#include "platform/physics/rigid_body.h"
#include "platform/registration.h"

namespace InteractSystem::Objects {

void GameObjectRestorer::OnInteractSucced() {
    OnInteractionSuccess.Raise();
    SwitchStates();
    Restore();
    // Sets a fixed starting value, so the switch below ends the same way whatever the state was
    // before.
    _currentState = State::Unused;
    SwitchStates();  // always `Use` now
}

void GameObjectRestorer::Restore() {
    // With five objects and three points, objects 0 to 2 move. Surplus points are ignored without
    // a warning.
    const std::size_t count = std::min(_objectsToRestore.size(), _objectLocationPoints.size());
    if (count < _objectsToRestore.size())
        WarnOnce("has " + std::to_string(_objectLocationPoints.size()) + " points for " +
                 std::to_string(_objectsToRestore.size()) +
                 " objects; the objects without a point stay where they are");
    for (std::size_t i = 0; i < count; ++i) {
        platform::SceneObject* object = _objectsToRestore[i].Get();
        platform::SceneObject* point = _objectLocationPoints[i].Get();
        if (object == nullptr || point == nullptr) {
            WarnOnce("entry " + std::to_string(i) + " of " +
                     (object == nullptr ? "_objectsToRestore" : "_objectLocationPoints") +
                     " is empty; that pair is skipped");
            continue;
        }
        // Without this a falling or thrown body would carry its speed on from the point.
        if (auto* body = object->GetComponent<platform::RigidBody>())
            body->SetVelocity(platform::Vec3::Zero());
        object->GetTransform().SetPosition(point->GetTransform().Position());
    }
}

// Both warnings share one flag, so after a count mismatch an empty entry is no longer reported.
void GameObjectRestorer::WarnOnce(const std::string& text) {
    if (!_warned) LogWarning(text);
    _warned = true;
}

void GameObjectRestorer::Reflect(platform::TypeBuilder<GameObjectRestorer>& t) {
    ReflectBase(t);
    t.Field("_objectsToRestore", &GameObjectRestorer::_objectsToRestore)
        .Field("_objectLocationPoints", &GameObjectRestorer::_objectLocationPoints);
}

}  // namespace InteractSystem::Objects

GAME_REGISTER_TYPE_NAMED(InteractSystem::Objects::GameObjectRestorer, GameObjectRestorer)
