#include "combat/boss_state_machine.h"

#include <utility>

void BossStateMachine::ChangeState(Boss& boss, std::shared_ptr<BossState> newState) {
    if (currentState) currentState->Exit(boss);
    currentState = std::move(newState);
    if (currentState) currentState->Enter(boss);
}

void BossStateMachine::Update(Boss& boss) {
    // Held for the call: an Execute that ends the boss must not free its own state under it.
    if (std::shared_ptr<BossState> state = currentState) state->Execute(boss);
}
