/*
 * Runs the machine through one event queue: SendEvent appends, and Drain takes events off one by
 * one, picks the transition and calls Leave, then Enter. While either of those calls action hooks,
 * changing_ is true, so an event sent from a hook only queues and is handled by the Drain loop
 * that runs once the change is over. current_ points into the states vector and is null while the
 * machine is in no state, so the vector must not be resized while a state is current. OnFirstFrame
 * sets started_, without which OnEnabled does nothing.
 */
#include "platform/fsm/state_machine.h"

#include "platform/registration.h"

#include "platform/engine.h"

namespace platform {

void StateMachine::OnCreate() {
    for (MachineState& state : states) {
        for (auto& action : state.actions) {
            if (!action) continue;
            action->machine_ = this;
            action->stateName_ = state.name;
            const StateAction& a = *action;
            // typeid on the dereferenced action gives its concrete type. An action whose type is
            // not registered keeps the typeName_ and wantsFrame_ it had.
            if (const StateActionTypes::Info* info = StateActionTypes::Global().Find(typeid(a))) {
                action->typeName_ = info->name;
                action->wantsFrame_ = info->wantsFrame;
            }
        }
    }
    if (!startState.empty() && Find(startState) == nullptr)
        LogError("has no state '" + startState + "' to start in; it stays in none");
    // A bad target is only logged here; Drain later gets null from Find and drops the event.
    for (MachineState& state : states)
        for (const StateTransition& t : state.transitions)
            if (Find(t.to) == nullptr)
                LogError("state '" + state.name + "' goes on '" + t.event + "' to '" + t.to +
                         "', which it does not have; that event is ignored there");
    // This is a separate pass so that machine_ and stateName_ are set on the actions of all states
    // before the first action's OnCreate runs.
    for (MachineState& state : states)
        for (auto& action : state.actions)
            if (action) action->OnCreate();
}

void StateMachine::OnFirstFrame() {
    started_ = true;
    Enter(Find(startState));
    // Events that the start state's OnEnter hooks sent are still queued, because changing_ was
    // true then; this call acts on them.
    Drain();
}

void StateMachine::OnEnabled() {
    // The first start waits for the first frame, when every object of the scene exists.
    if (!started_) return;
    Enter(Find(startState));
    Drain();
}

void StateMachine::OnDisabled() {
    Leave();
    // Cleared after Leave, so that events sent by exit hooks do not carry over into the next
    // start.
    pending_.clear();
}

void StateMachine::OnFrame() {
    if (current_ == nullptr) return;
    // changing_ is false during frame hooks, so an event sent by an action moves the machine
    // before its OnFrame returns. The local copy lets the loop notice that.
    MachineState* state = current_;
    for (auto& action : state->actions) {
        if (action && action->wantsFrame_) action->OnFrame();
        if (current_ != state) break;  // an action's frame sent the machine elsewhere
    }
}

void StateMachine::SendEvent(const std::string& name) {
    GetEngine().GetLog().Trace("fsm", Object().Path() + " event " + name);
    pending_.push_back(name);
    if (!changing_) Drain();
}

void StateMachine::Drain() {
    while (!pending_.empty() && !changing_) {
        // Copied, because pop_front destroys the queued string.
        const std::string event = pending_.front();
        pending_.pop_front();
        // An event that finds the machine in no state or inactive is used up, not kept for later.
        if (current_ == nullptr || !IsActiveAndEnabled()) continue;
        MachineState* to = nullptr;
        // The first transition for the event decides: if its target does not exist, later ones for
        // the same event are not tried.
        for (const StateTransition& t : current_->transitions)
            if (t.event == event) {
                to = Find(t.to);
                break;
            }
        if (to == nullptr) continue;
        Leave();
        Enter(to);
    }
}

void StateMachine::Enter(MachineState* state) {
    if (state == nullptr) return;
    changing_ = true;
    current_ = state;
    GetEngine().GetLog().Trace("fsm", Object().Path() + " " + state->name);
    for (auto& action : state->actions) {
        if (!action) continue;
        action->OnEnter();
        // A hook may have switched the machine off; the remaining actions are then not entered.
        if (current_ != state || !IsActiveAndEnabled()) break;
    }
    changing_ = false;
}

void StateMachine::Leave() {
    MachineState* state = current_;
    if (state == nullptr) return;
    changing_ = true;
    for (auto& action : state->actions) {
        if (!action) continue;
        action->OnExit();
        // Comes after OnExit, so routines started by the exit hook are ended too.
        action->StopAllRoutines();
    }
    // Cleared only after the hooks, so CurrentState still names the state being left while they
    // run.
    current_ = nullptr;
    changing_ = false;
}

std::string StateMachine::CurrentState() const {
    return current_ == nullptr ? std::string() : current_->name;
}

// With duplicate names the first state wins.
MachineState* StateMachine::Find(const std::string& name) {
    for (MachineState& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

SceneObject* StateMachine::GetObjectVariable(const std::string& name, bool* found) const {
    for (const StateVariable& v : variables)
        if (v.name == name) {
            if (found != nullptr) *found = true;
            return v.value.Get();
        }
    if (found != nullptr) *found = false;
    return nullptr;
}

// Writes only to a variable that already exists; an unknown name does not create one.
bool StateMachine::SetObjectVariable(const std::string& name, SceneObject* value) {
    for (StateVariable& v : variables)
        if (v.name == name) {
            v.value = value;
            return true;
        }
    return false;
}

void StateTransition::Reflect(TypeBuilder<StateTransition>& t) {
    t.Field("event", &StateTransition::event).Field("to", &StateTransition::to);
}

void MachineState::Reflect(TypeBuilder<MachineState>& t) {
    t.Field("name", &MachineState::name)
        .Field("actions", &MachineState::actions)
        .Field("transitions", &MachineState::transitions);
}

void StateVariable::Reflect(TypeBuilder<StateVariable>& t) {
    t.Field("name", &StateVariable::name).Field("value", &StateVariable::value);
}

void StateMachine::Reflect(TypeBuilder<StateMachine>& t) {
    t.Field("startState", &StateMachine::startState)
        .Field("states", &StateMachine::states)
        .Field("variables", &StateMachine::variables)
        .Method("SendEvent", &StateMachine::SendEvent)
        .Observe("state", [](const StateMachine& m) { return m.CurrentState(); });
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::StateMachine, StateMachine)
