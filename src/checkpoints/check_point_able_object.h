#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace CheckPointSystem {

class CheckPointManager;

/// Marks the object that passes checkpoints (the player) and puts it back on the manager's
/// current checkpoint.
class CheckPointAbleObject : public platform::Component {
  public:
    void Initialize(CheckPointManager& manager);
    void ReturnToCheckPointPosition();

    static void Reflect(platform::TypeBuilder<CheckPointAbleObject>& t);

  private:
    platform::Ref<CheckPointManager> _manager;
};

}  // namespace CheckPointSystem
