#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

/// A billboard: at every physics step its object turns its forward axis to the main camera,
/// with the world's up as the up hint.
class FaceCamera : public platform::Component {
  public:
    void OnPhysicsStep() override;

    static void Reflect(platform::TypeBuilder<FaceCamera>& t);

  private:
    bool reportedMissing_ = false;
};
