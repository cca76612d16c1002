#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/fsm/state_action.h"
#include "platform/ref.h"
#include "platform/registration.h"

namespace platform {

/// A move from one state to another when an event of that name is sent.
struct StateTransition {
    std::string event;
    std::string to;
    static void Reflect(TypeBuilder<StateTransition>& t);
};

struct MachineState {
    std::string name;
    std::vector<std::unique_ptr<StateAction>> actions;
    std::vector<StateTransition> transitions;
    static void Reflect(TypeBuilder<MachineState>& t);
};

/// A named object slot of a machine that its actions read and scene data or code write.
struct StateVariable {
    std::string name;
    Ref<SceneObject> value;
    static void Reflect(TypeBuilder<StateVariable>& t);
};

/// Runs a state machine described in scene data: named states holding actions, transitions on
/// named events, a start state and named object variables.
///
/// The start state is entered before the machine's first frame. Deactivating the object (or
/// switching the machine off) leaves the current state, with its actions' exit hooks, and ends
/// their routines; switching it on again enters the start state afresh. An event sent while a
/// state is being entered or left waits until that change is done. A transition to the state
/// the machine is in leaves it and enters it again.
///
/// Traced as `fsm`: "<state>" when a state is entered, "event <name>" when one is sent.
class StateMachine : public Component {
  public:
    std::string startState;
    std::vector<MachineState> states;
    std::vector<StateVariable> variables;

    /// Sends an event: the current state's transition of that name, if any, is taken.
    void SendEvent(const std::string& name);
    /// The name of the current state; empty while in none.
    std::string CurrentState() const;

    /// The variable's object, or null; `found` tells an unset variable from no variable.
    SceneObject* GetObjectVariable(const std::string& name, bool* found = nullptr) const;
    /// False when there is no variable of that name.
    bool SetObjectVariable(const std::string& name, SceneObject* value);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    static void Reflect(TypeBuilder<StateMachine>& t);

  private:
    MachineState* Find(const std::string& name);
    void Enter(MachineState* state);
    void Leave();
    void Drain();

    MachineState* current_ = nullptr;
    bool started_ = false;
    bool changing_ = false;
    std::deque<std::string> pending_;
};

}  // namespace platform
