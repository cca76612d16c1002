/*
 * Moves its own object onto the manager's current checkpoint. The manager hands itself to
 * Initialize during its setup, which stores the reference and places the object at once. Later
 * calls of ReturnToCheckPointPosition reuse that reference and read whichever checkpoint is
 * current by then.
 */
#include "checkpoints/check_point_able_object.h"

#include "checkpoints/check_point_manager.h"
#include "platform/math.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

namespace CheckPointSystem {

void CheckPointAbleObject::Initialize(CheckPointManager& manager) {
    _manager = platform::Ref<CheckPointManager>(&manager);
    ReturnToCheckPointPosition();
}

void CheckPointAbleObject::ReturnToCheckPointPosition() {
    CheckPointManager* manager = _manager.Get();
    if (manager == nullptr) {
        LogError("has no checkpoint manager; it is not moved");
        return;
    }
    CheckPoint* current = manager->_currentCheckPoint.Get();
    if (current == nullptr) {
        LogError("its checkpoint manager has no current checkpoint; it is not moved");
        return;
    }
    platform::Transform& own = Object().GetTransform();
    const platform::Transform& target = current->Object().GetTransform();
    own.SetPosition(target.Position());
    // Only the y component is taken over, not a yaw angle, so the mix is rarely of unit length.
    const platform::Quat mine = own.Rotation();
    // With an own rotation of (0, 0, 0, 1) and a target y of 1, the mix is (0, 1, 0, 1).
    // Normalizing gives about (0, 0.71, 0, 0.71), a quarter turn, although the target is turned by
    // half.
    const platform::Quat mixed(mine.x, target.Rotation().y, mine.z, mine.w);
    own.SetRotation(mixed.Normalized());
}

void CheckPointAbleObject::Reflect(platform::TypeBuilder<CheckPointAbleObject>& t) {
    t.Method("ReturnToCheckPointPosition", &CheckPointAbleObject::ReturnToCheckPointPosition);
}

}  // namespace CheckPointSystem

GAME_REGISTER_TYPE_NAMED(CheckPointSystem::CheckPointAbleObject, CheckPointAbleObject)
