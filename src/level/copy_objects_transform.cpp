/*
 * Polls its target at each physics step, with a flag that limits the error to one per absence
 * instead of one per step.
 */
#include "level/copy_objects_transform.h"

#include "platform/registration.h"

void CopyObjectsTransform::OnPhysicsStep() {
    platform::SceneObject* target = _toCopy.Get();
    if (target == nullptr) {
        if (!reportedMissing_) LogError("_toCopy is not set or is gone; it stays where it is");
        reportedMissing_ = true;
        return;
    }
    // Rearms the error: a target lost, set again and lost again is reported twice.
    reportedMissing_ = false;
    platform::Transform& own = Object().GetTransform();
    own.SetPosition(target->GetTransform().Position());
    own.SetRotation(target->GetTransform().Rotation());
}

void CopyObjectsTransform::Reflect(platform::TypeBuilder<CopyObjectsTransform>& t) {
    t.Field("_toCopy", &CopyObjectsTransform::_toCopy);
}

GAME_REGISTER_TYPE(CopyObjectsTransform)
