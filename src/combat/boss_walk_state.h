#pragma once

#include <string>

#include "combat/boss_state.h"

/// The boss chases its player with its agent, and stops when the state ends.
class BossWalkState : public BossState {
  public:
    std::string walkAnimationName = "Walk";

    void Enter(Boss& boss) override;
    void Execute(Boss& boss) override;
    void Exit(Boss& boss) override;

    static void Reflect(platform::TypeBuilder<BossWalkState>& t);
};
