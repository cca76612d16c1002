#pragma once

#include <memory>

#include "combat/boss_state.h"
#include "combat/boss_state_machine.h"
#include "platform/animation/animation_controller.h"
#include "platform/component.h"
#include "platform/nav/nav_agent.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// The first boss type: runs a chain of state assets, each for its `duration`, doing the
/// current state's work every frame. Its health is the kit's health on the same object.
class Boss : public platform::Component {
  public:
    platform::Ref<platform::SceneObject> player;
    std::shared_ptr<BossState> initialState;
    platform::Ref<platform::NavAgent> agent;
    platform::Ref<platform::AnimationController> animator;

    /// Leaves the current state and enters `newState` with its full duration. None changes
    /// nothing (with an error): the boss has no state to go to.
    void ChangeState(std::shared_ptr<BossState> newState);
    const std::shared_ptr<BossState>& GetCurrentState() const {
        return stateMachine.GetCurrentState();
    }
    /// Time left in the current state; below zero in a state that lasts for ever.
    float StateTimer() const { return stateTimer; }

    void OnFirstFrame() override;
    void OnFrame() override;

    static void Reflect(platform::TypeBuilder<Boss>& t);

  private:
    BossStateMachine stateMachine;
    float stateTimer = 0.0f;
};
