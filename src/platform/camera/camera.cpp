/*
 * Turns a screen pixel into a world-space ray. The short overload finds the screen size and the
 * other does the geometry, using the object's position and rotation.
 */
#include "platform/camera/camera.h"

#include <cmath>
#include <numbers>

#include "platform/registration.h"
#include "platform/screen.h"

namespace platform {

Ray Camera::ScreenPointToRay(const Vec3& screenPoint) const {
    const Screen* screen = GetEngine().Extension<Screen>();
    return ScreenPointToRay(screenPoint, screen != nullptr ? screen->Width() : 1920,
                            screen != nullptr ? screen->Height() : 1080);
}

Ray Camera::ScreenPointToRay(const Vec3& screenPoint, int screenWidth, int screenHeight) const {
    const Transform& t = Object().GetTransform();
    // A size of zero or less becomes 1, so the divisions below stay defined.
    const float w = screenWidth > 0 ? static_cast<float>(screenWidth) : 1.0f;
    const float h = screenHeight > 0 ? static_cast<float>(screenHeight) : 1.0f;
    // The point on the image plane one unit in front of the camera.
    const float halfHeight = std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    // Pixels map to -1..1 across the screen. At 1920 x 1080 and 60 degrees, halfHeight is about
    // 0.577, so the right edge gives x of about 1.026 and the centre 0.
    const float x = (2.0f * screenPoint.x / w - 1.0f) * halfHeight * (w / h);
    const float y = (2.0f * screenPoint.y / h - 1.0f) * halfHeight;
    return {t.Position(), (t.Rotation() * Vec3{x, y, 1.0f}).Normalized()};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::Camera, Camera)
