#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/action_map.h"
#include "platform/input/input_action.h"

namespace platform {

/// A map or action looked up by a name that the asset does not hold.
class ActionNotFound : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Asset text that is not JSON or does not have the asset's shape.
class ActionSetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A control scheme: a named set of devices that a binding group belongs to.
struct ControlScheme {
    struct Device {
        std::string devicePath;  // "<Keyboard>"
        bool isOptional = false;
        bool isOR = false;  // an alternative to the device before it
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Device> devices;
};

/// A set of action maps and control schemes, built from JSON text:
///
///     {"name": ..., "maps": [{"name", "id", "actions": [...], "bindings": [...]}],
///      "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional",
///      "isOR"}]}]}
///
/// with each action {"name", "type" ("Button", "Value", "PassThrough"), "id",
/// "expectedControlType", "processors", "interactions", "initialStateCheck"} and each binding
/// {"name", "id", "path", "interactions", "processors", "groups", "action", "isComposite",
/// "isPartOfComposite"}. Every asset built owns actions of its own: nothing is shared between
/// two assets built from the same text. Destroying it disables its actions.
class ActionSet {
  public:
    /// Throws ActionSetError naming what does not fit.
    static std::unique_ptr<ActionSet> FromJson(const std::string& text);

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<ActionMap>>& ActionMaps() const { return maps_; }
    const std::vector<ControlScheme>& ControlSchemes() const { return schemes_; }

    /// The map of that name or id, or null; with `throwIfNotFound`, ActionNotFound.
    ActionMap* FindActionMap(const std::string& nameOrId, bool throwIfNotFound = false) const;
    /// The action of that name or id in any map, or "<map>/<action>"; null when none, or with
    /// `throwIfNotFound`, ActionNotFound.
    InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;
    /// Index in ControlSchemes() of the scheme of that name, or -1. Each call searches.
    int FindControlSchemeIndex(const std::string& name) const;
    /// How many scheme searches were made, for callers that keep the index they found.
    int ControlSchemeSearches() const { return schemeSearches_; }

    /// Every binding of every map, in map order.
    std::vector<ActionBinding> Bindings() const;
    /// Index (in Bindings()) of the first binding that matches every non-empty field of
    /// `mask` among name, id, path, groups and action, with the action it belongs to; -1 and
    /// null when none does.
    int FindBinding(const ActionBinding& mask, InputAction*& action) const;
    /// Every action of every map, in order.
    std::vector<InputAction*> Actions() const;
    bool Contains(const InputAction* action) const;

    /// Kept for callers that filter by them; evaluation ignores both.
    std::optional<ActionBinding> bindingMask;
    std::optional<std::vector<std::string>> devices;

    void Enable();
    void Disable();

  private:
    ActionSet() = default;

    std::string name_;
    std::vector<std::unique_ptr<ActionMap>> maps_;
    std::vector<ControlScheme> schemes_;
    mutable int schemeSearches_ = 0;
};

}  // namespace platform
