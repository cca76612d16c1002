#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// A follower: at every physics step its object takes the world position and rotation of
/// `_toCopy` (not its scale).
class CopyObjectsTransform : public platform::Component {
  public:
    platform::Ref<platform::SceneObject> _toCopy;

    void OnPhysicsStep() override;

    static void Reflect(platform::TypeBuilder<CopyObjectsTransform>& t);

  private:
    bool reportedMissing_ = false;
};
