/*
 * Writes normalFieldOfView to the chosen camera in every frame, so a field of view set elsewhere
 * lasts only until the next OnFrame.
 */
#include "platform/kit/camera_rig.h"

#include "platform/engine.h"
#include "platform/registration.h"

namespace platform {

void CameraRig::OnFrame() {
    Camera* view = camera.Get();
    // Looked up anew each frame, so a change of main camera is followed; with no camera found,
    // nothing is written.
    if (view == nullptr)
        if (SceneObject* main = GetEngine().MainCamera()) view = main->GetComponent<Camera>();
    if (view != nullptr) view->fieldOfView = normalFieldOfView;
}

void CameraRig::Reflect(TypeBuilder<CameraRig>& t) {
    t.Field("normalFieldOfView", &CameraRig::normalFieldOfView).Field("camera", &CameraRig::camera);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::CameraRig, CameraRig)
