/*
 * Looks up the main camera afresh at each physics step, so a change of camera needs no rewiring; a
 * flag keeps a missing one to a single error until a camera is found again.
 */
#include "level/face_camera.h"

#include "platform/engine.h"
#include "platform/registration.h"

void FaceCamera::OnPhysicsStep() {
    platform::SceneObject* camera = GetEngine().MainCamera();
    if (camera == nullptr) {
        if (!reportedMissing_)
            LogError("no active object tagged \"MainCamera\"; there is no camera to face");
        reportedMissing_ = true;
        return;
    }
    reportedMissing_ = false;
    Object().GetTransform().LookAt(camera->GetTransform(), platform::Vec3::Up());
}

void FaceCamera::Reflect(platform::TypeBuilder<FaceCamera>& /*t*/) {}

GAME_REGISTER_TYPE(FaceCamera)
