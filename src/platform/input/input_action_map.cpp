/*
 * Owns a group of actions with their bindings and passes enabling and disabling on to each action.
 * An action has to be added before the bindings that name it, because AddBinding looks it up at
 * once.
 */
#include "platform/input/input_action_map.h"

#include <algorithm>

#include "platform/input/input_action_asset.h"

namespace platform {

InputActionMap::~InputActionMap() {
    // A queued notice can keep an action alive after its map is gone; disabling it here makes sure
    // it stays silent.
    Disable();
}

InputAction* InputActionMap::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    // The empty-id test keeps an empty search string from matching an action that merely has no
    // id.
    for (const auto& a : actions_)
        if (a->Name() == nameOrId || (!a->Id().empty() && a->Id() == nameOrId)) return a.get();
    if (throwIfNotFound)
        throw InputActionNotFound("Cannot find action '" + nameOrId + "' in map '" + name_ + "'");
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& a : actions_)
        a->Enable();
}

void InputActionMap::Disable() {
    for (const auto& a : actions_)
        a->Disable();
}

bool InputActionMap::Enabled() const {
    // One enabled action is enough for the map to count as enabled; a map without actions never
    // does.
    return std::any_of(actions_.begin(), actions_.end(), [](auto& a) { return a->Enabled(); });
}

InputAction& InputActionMap::AddAction(InputAction::Settings settings) {
    actions_.push_back(std::make_shared<InputAction>(name_, std::move(settings)));
    return *actions_.back();
}

void InputActionMap::AddBinding(const InputBinding& binding) {
    bindings_.push_back(binding);
    if (InputAction* a = FindAction(binding.action)) a->AddBinding(binding);
}

}  // namespace platform
