#pragma once

#include "platform/component.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A view into the scene. The main camera is the active object tagged "MainCamera".
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, in degrees

    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace platform
