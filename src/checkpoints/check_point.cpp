/*
 * Makes the object's collider a trigger and forwards what enters it to the checkpoint manager,
 * which does the judging. Manager has to be set before the first contact; without it the contact
 * is logged and dropped.
 */
#include "checkpoints/check_point.h"

#include "checkpoints/check_point_manager.h"
#include "platform/physics/collider.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

namespace CheckPointSystem {

void CheckPoint::OnFirstFrame() {
    platform::Collider* collider = Object().GetComponent<platform::Collider>();
    if (collider == nullptr) {
        LogError("has no collider on its object; nothing can pass it");
        return;
    }
    // Set in code, so the collider works as a trigger whatever its loaded setting was.
    collider->isTrigger = true;
}

void CheckPoint::OnContactBegin(platform::Collider& other) {
    CheckPointManager* manager = Manager.Get();
    if (manager == nullptr) {
        LogError(
            "was entered but has no checkpoint manager; it must be listed by one or lie "
            "active below one when the level starts");
        return;
    }
    // Passes itself along so that one manager can tell its checkpoints apart.
    manager->OnCheckPointEnter(other, *this);
}

void CheckPoint::Reflect(platform::TypeBuilder<CheckPoint>& t) {
    t.Field("Index", &CheckPoint::Index)
        .Field("Manager", &CheckPoint::Manager)
        .Note("hidden", "Index")
        .Note("hidden", "Manager")
        .Requires<platform::Collider>()
        .Note("editorDrawing", "a white line one unit along the forward direction");
}

}  // namespace CheckPointSystem

GAME_REGISTER_TYPE_NAMED(CheckPointSystem::CheckPoint, CheckPoint)
