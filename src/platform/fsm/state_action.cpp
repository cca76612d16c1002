/*
 * Gives actions their routines and log lines through the machine that holds them, and builds
 * actions from scene data. Reading looks the type name up in a global table, creates the action
 * and fills its fields; `machine_` is still null at that point, so nothing run while reading may
 * use it.
 */
#include "platform/fsm/state_action.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/engine.h"
#include "platform/fsm/state_machine.h"

namespace platform {

SceneObject& StateAction::Owner() const {
    return machine_->Object();
}

RoutineHandle StateAction::StartRoutine(Routine routine) {
    // The machine owns the coroutine, so deactivating its object ends it as for any
    // component; the action keeps the handle to end it with its state.
    RoutineHandle h = machine_->StartRoutine(std::move(routine));
    // A routine that finishes by itself stays listed until it is stopped here.
    if (h) routines_.push_back(h);
    return h;
}

void StateAction::StopRoutine(RoutineHandle handle) {
    auto it = std::find(routines_.begin(), routines_.end(), handle);
    if (it == routines_.end()) return;  // not ours: another action's routine stays
    routines_.erase(it);
    machine_->StopRoutine(handle);
}

void StateAction::StopAllRoutines() {
    // Calls the machine directly, because this class's own StopRoutine erases from the list being
    // walked.
    for (RoutineHandle h : routines_)
        machine_->StopRoutine(h);
    routines_.clear();
}

std::string StateAction::Describe() const {
    return typeName_ + " in state '" + stateName_ + "' of '" + machine_->Object().Path() + "'";
}

void StateAction::LogWarning(const std::string& text) const {
    machine_->GetEngine().GetLog().Warning(Describe() + ": " + text);
}

void StateAction::LogError(const std::string& text) const {
    machine_->GetEngine().GetLog().Error(Describe() + ": " + text);
}

bool ObjectVariable::IsBound(const StateAction& action) const {
    bool found = false;
    // A null result could also mean a variable that is present but empty, so the flag decides.
    action.Machine().GetObjectVariable(name, &found);
    return found;
}

SceneObject* ObjectVariable::Get(const StateAction& action) const {
    return action.Machine().GetObjectVariable(name);
}

StateActionTypes& StateActionTypes::Global() {
    // Built on first use, since registrations run during static initialisation, in no fixed order
    // across source files.
    static StateActionTypes types;
    return types;
}

const StateActionTypes::Info* StateActionTypes::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const StateActionTypes::Info* StateActionTypes::Find(std::type_index type) const {
    for (const auto& [name, info] : byName_)
        if (info.type == type) return &info;
    return nullptr;
}

bool FieldTraits<std::unique_ptr<StateAction>>::Read(FieldReader& r, const nlohmann::json& v,
                                                     std::unique_ptr<StateAction>& out) {
    if (!v.is_object() || !v.contains("type"))
        return r.Fail("an action is a JSON object with its \"type\"");
    std::string type;
    if (!v["type"].is_string()) return r.Fail("an action's \"type\" is a string");
    type = v["type"].get<std::string>();
    const StateActionTypes::Info* info = StateActionTypes::Global().Find(type);
    if (info == nullptr) return r.Fail("unknown action type '" + type + "'");
    // From here on `out` holds the new action, even when reading a field then fails.
    out = info->create();
    nlohmann::json fields = v;
    // Leaves only real fields: {"type": "SetVariable", "variable": "door"} is read as {"variable":
    // "door"}.
    fields.erase("type");
    return r.ReadRecord(fields, out.get(), *info->fields, info->type);
}

}  // namespace platform
