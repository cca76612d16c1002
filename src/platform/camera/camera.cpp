#include "platform/camera/camera.h"

#include "platform/registration.h"

namespace platform {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::Camera, Camera)
