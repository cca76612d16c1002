#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A half-line in world space; `direction` has length 1.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();
};

/// A view into the scene. The main camera is the active object tagged "MainCamera".
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, in degrees

    /// The ray from the camera's position through a point of the screen, in pixels with the
    /// origin at the bottom-left corner and y up (z is ignored). The screen's size comes from
    /// the engine's Screen (1920 x 1080 without one) and sets the aspect.
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    /// The same for a screen of the given size.
    Ray ScreenPointToRay(const Vec3& screenPoint, int screenWidth, int screenHeight) const;

    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace platform
