#pragma once

#include <string>

#include "platform/fsm/state_action.h"
#include "platform/ref.h"

namespace platform {

/// The engine's own action: on entering its state, writes `value` (an object, or none) into
/// the machine's object variable `variable`.
class SetVariableAction : public StateAction {
  public:
    std::string variable;
    Ref<SceneObject> value;

    void OnEnter() override;

    static void Reflect(TypeBuilder<SetVariableAction>& t);

  private:
    bool warned_ = false;
};

}  // namespace platform
