/*
 * Keeps the bindings as a list and also hands each one to the action it names, while enabling and
 * disabling go straight to the actions, so the map has no enabled flag of its own.
 */
#include "platform/input/action_map.h"

#include <algorithm>

#include "platform/input/action_set.h"

namespace platform {

ActionMap::~ActionMap() {
    // A copy of a shared pointer from Actions() can keep an action alive after the map is gone.
    Disable();
}

InputAction* ActionMap::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    // The check for an empty id keeps an empty search text from matching an action that has no id.
    for (const auto& a : actions_)
        if (a->Name() == nameOrId || (!a->Id().empty() && a->Id() == nameOrId)) return a.get();
    if (throwIfNotFound)
        throw ActionNotFound("Cannot find action '" + nameOrId + "' in map '" + name_ + "'");
    return nullptr;
}

void ActionMap::Enable() {
    for (const auto& a : actions_)
        a->Enable();
}

void ActionMap::Disable() {
    for (const auto& a : actions_)
        a->Disable();
}

bool ActionMap::Enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](auto& a) { return a->Enabled(); });
}

InputAction& ActionMap::AddAction(InputAction::Settings settings) {
    actions_.push_back(std::make_shared<InputAction>(name_, std::move(settings)));
    return *actions_.back();
}

void ActionMap::AddBinding(const ActionBinding& binding) {
    bindings_.push_back(binding);
    // A binding whose action is not there yet stays in bindings_ only; adding the action later
    // does not attach it.
    if (InputAction* a = FindAction(binding.action)) a->AddBinding(binding);
}

}  // namespace platform
