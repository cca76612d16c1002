#pragma once

#include <memory>

#include "combat/boss_state.h"

/// The current state of one boss, and the calls into it.
class BossStateMachine {
  public:
    /// Exit of the current state (if any), then the new one (none is accepted) and its Enter.
    void ChangeState(Boss& boss, std::shared_ptr<BossState> newState);
    /// The current state's Execute, if there is one.
    void Update(Boss& boss);
    const std::shared_ptr<BossState>& GetCurrentState() const { return currentState; }

  private:
    std::shared_ptr<BossState> currentState;
};
