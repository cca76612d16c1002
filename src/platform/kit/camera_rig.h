#pragma once

#include "platform/camera/camera.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace platform {

template <class T>
class TypeBuilder;

/// The character kit's camera control. In its normal state it gives the camera
/// `normalFieldOfView`, read live in every frame. The camera is `camera` when set, else the
/// main camera's.
class CameraRig : public Component {
  public:
    float normalFieldOfView = 60.0f;
    Ref<Camera> camera;

    void OnFrame() override;

    static void Reflect(TypeBuilder<CameraRig>& t);
};

}  // namespace platform
