/*
 * Writes one object reference into a machine variable on state entry; a failed write is logged
 * once per action, however often the state is entered again.
 */
#include "platform/fsm/set_variable_action.h"

#include "platform/registration.h"

#include "platform/fsm/state_machine.h"

namespace platform {

void SetVariableAction::OnEnter() {
    if (Machine().SetObjectVariable(variable, value.Get())) return;
    if (!warned_) LogWarning("the machine has no variable '" + variable + "'");
    warned_ = true;
}

void SetVariableAction::Reflect(TypeBuilder<SetVariableAction>& t) {
    t.Field("variable", &SetVariableAction::variable).Field("value", &SetVariableAction::value);
}

}  // namespace platform

GAME_REGISTER_ACTION_NAMED(platform::SetVariableAction, SetVariable)
