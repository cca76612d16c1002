#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_action.h"

namespace platform {

/// A named group of actions with their bindings. Owns its actions; destroying it disables them.
class ActionMap {
  public:
    ActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {}
    ~ActionMap();
    ActionMap(const ActionMap&) = delete;
    ActionMap& operator=(const ActionMap&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    const std::vector<std::shared_ptr<InputAction>>& Actions() const { return actions_; }
    const std::vector<ActionBinding>& Bindings() const { return bindings_; }

    /// The action of that name or id, or null; with `throwIfNotFound`, ActionNotFound.
    InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    /// Whether any of its actions is enabled.
    bool Enabled() const;

    // Filled as the asset is read.
    InputAction& AddAction(InputAction::Settings settings);
    void AddBinding(const ActionBinding& binding);

  private:
    std::string name_;
    std::string id_;
    std::vector<std::shared_ptr<InputAction>> actions_;
    std::vector<ActionBinding> bindings_;
};

}  // namespace platform
