/*
 * Runs the boss through its chain of states on a timer. The first frame fills in the agent and
 * animator before it enters the initial state, whose Enter may already use them. Each later frame
 * executes the current state, counts its time down and moves on once that is used up.
 */
#include "combat/boss.h"

#include <utility>

#include "platform/engine.h"
#include "platform/registration.h"

void Boss::OnFirstFrame() {
    if (!agent) agent = Object().GetComponent<platform::NavAgent>();
    if (!animator) {
        GetEngine().GetLog().Warning("Animator is not defined,trying to find on object.");
        animator = Object().GetComponent<platform::AnimationController>();
    }
    if (!initialState) {
        LogError("initialState is not set; the boss stands idle");
        return;
    }
    ChangeState(initialState);
}

void Boss::ChangeState(std::shared_ptr<BossState> newState) {
    if (!newState) {
        LogError("ChangeState was given no state; the boss stays as it is");
        return;
    }
    // Read before the move below, which leaves newState empty.
    const float duration = newState->duration;
    stateMachine.ChangeState(*this, std::move(newState));
    stateTimer = duration;
}

void Boss::OnFrame() {
    stateMachine.Update(*this);
    // Execute may have destroyed the boss, so the engine and the timer are left alone then.
    if (IsDestroyed()) return;
    stateTimer -= GetEngine().GetTime().FrameTime();
    const std::shared_ptr<BossState>& current = stateMachine.GetCurrentState();
    // Overshoot is dropped: a timer at -0.01 is replaced by the next state's full duration.
    if (stateTimer <= 0 && current && current->nextState) ChangeState(current->nextState);
}

void Boss::Reflect(platform::TypeBuilder<Boss>& t) {
    t.Field("player", &Boss::player)
        .Field("initialState", &Boss::initialState)
        .Field("agent", &Boss::agent)
        .Field("animator", &Boss::animator)
        .Method("ChangeState", &Boss::ChangeState)
        .Observe("state",
                 [](const Boss& b) -> const platform::Asset* { return b.GetCurrentState().get(); })
        .Note("heading:initialState", "Initial State")
        .Note("heading:agent", "Components")
        .Note("tooltip:animator", "Animation");
}

GAME_REGISTER_TYPE(Boss)
