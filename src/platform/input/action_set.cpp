/*
 * Builds a set from JSON and answers lookups over it. FromJson reads members through small helpers
 * that treat a missing or null member as a default and throw ActionSetError, with a position such
 * as maps[0].actions[2].type, when one has the wrong type. The lookups scan maps in document order
 * and return the first match. FindBinding counts bindings in the same order in which Bindings()
 * joins them, so its index fits that list.
 */
#include "platform/input/action_set.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::json;

// Returns a reference into the document, or to one static null when the key is absent, so that
// callers handle a missing member and an explicit null alike. The document must outlive the
// result.
const Json& Member(const Json& o, const char* key, const std::string& where) {
    static const Json kNull;
    if (!o.is_object()) throw ActionSetError(where + ": expected an object");
    auto it = o.find(key);
    return it == o.end() ? kNull : *it;
}

std::string Text(const Json& o, const char* key, const std::string& where) {
    const Json& v = Member(o, key, where);
    if (v.is_null()) return {};
    if (!v.is_string()) throw ActionSetError(where + "." + key + ": expected a string");
    return v.get<std::string>();
}

// Nothing is converted: the number 1 or the text "true" throws.
bool Flag(const Json& o, const char* key, const std::string& where) {
    const Json& v = Member(o, key, where);
    if (v.is_null()) return false;
    if (!v.is_boolean()) throw ActionSetError(where + "." + key + ": expected true or false");
    return v.get<bool>();
}

const Json& List(const Json& o, const char* key, const std::string& where) {
    // Static, because the function returns a reference; callers then loop zero times over a
    // missing list.
    static const Json kEmpty = Json::array();
    const Json& v = Member(o, key, where);
    if (v.is_null()) return kEmpty;
    if (!v.is_array()) throw ActionSetError(where + "." + key + ": expected a list");
    return v;
}

ActionType TypeOf(const std::string& type, const std::string& where) {
    // Text gives an empty string for a missing type, so an action without one is a Button. The
    // comparison is case-sensitive: "button" throws.
    if (type == "Button" || type.empty()) return ActionType::Button;
    if (type == "Value") return ActionType::Value;
    if (type == "PassThrough") return ActionType::PassThrough;
    throw ActionSetError(where + ".type: unknown action type '" + type + "'");
}

// An empty mask field accepts any value. Otherwise the whole text must be equal: a mask of "A"
// does not match "A;B".
bool Matches(const std::string& mask, const std::string& value) {
    return mask.empty() || mask == value;
}

}  // namespace

std::unique_ptr<ActionSet> ActionSet::FromJson(const std::string& text) {
    // Without exceptions the parser returns a discarded value on bad input, which becomes an
    // ActionSetError like the other shape errors.
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) throw ActionSetError("input asset: not valid JSON");
    // The constructor is private, so make_unique cannot call it. If a later read throws, the
    // pointer frees the half-built set.
    std::unique_ptr<ActionSet> asset(new ActionSet());
    asset->name_ = Text(doc, "name", "input asset");
    const Json& maps = List(doc, "maps", "input asset");
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const std::string where = "maps[" + std::to_string(m) + "]";
        auto map =
            std::make_unique<ActionMap>(Text(maps[m], "name", where), Text(maps[m], "id", where));
        const Json& actions = List(maps[m], "actions", where);
        for (std::size_t a = 0; a < actions.size(); ++a) {
            const std::string at = where + ".actions[" + std::to_string(a) + "]";
            const Json& j = actions[a];
            InputAction::Settings s;
            s.name = Text(j, "name", at);
            s.id = Text(j, "id", at);
            s.type = TypeOf(Text(j, "type", at), at);
            s.expectedControlType = Text(j, "expectedControlType", at);
            s.processors = Text(j, "processors", at);
            s.interactions = Text(j, "interactions", at);
            s.initialStateCheck = Flag(j, "initialStateCheck", at);
            map->AddAction(std::move(s));
        }
        // Read after this map's actions because AddBinding looks up its action at once. The order
        // of the two lists in the text does not matter.
        const Json& bindings = List(maps[m], "bindings", where);
        for (std::size_t b = 0; b < bindings.size(); ++b) {
            const std::string at = where + ".bindings[" + std::to_string(b) + "]";
            const Json& j = bindings[b];
            ActionBinding binding;
            binding.name = Text(j, "name", at);
            binding.id = Text(j, "id", at);
            binding.path = Text(j, "path", at);
            binding.interactions = Text(j, "interactions", at);
            binding.processors = Text(j, "processors", at);
            binding.groups = Text(j, "groups", at);
            binding.action = Text(j, "action", at);
            binding.isComposite = Flag(j, "isComposite", at);
            binding.isPartOfComposite = Flag(j, "isPartOfComposite", at);
            map->AddBinding(binding);
        }
        asset->maps_.push_back(std::move(map));
    }
    const Json& schemes = List(doc, "controlSchemes", "input asset");
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const std::string where = "controlSchemes[" + std::to_string(i) + "]";
        ControlScheme scheme;
        scheme.name = Text(schemes[i], "name", where);
        scheme.bindingGroup = Text(schemes[i], "bindingGroup", where);
        const Json& devices = List(schemes[i], "devices", where);
        for (std::size_t d = 0; d < devices.size(); ++d) {
            const std::string at = where + ".devices[" + std::to_string(d) + "]";
            // The values are positional and must follow the member order of Device; swapping the
            // two flags would still compile.
            scheme.devices.push_back({Text(devices[d], "devicePath", at),
                                      Flag(devices[d], "isOptional", at),
                                      Flag(devices[d], "isOR", at)});
        }
        asset->schemes_.push_back(std::move(scheme));
    }
    return asset;
}

ActionMap* ActionSet::FindActionMap(const std::string& nameOrId, bool throwIfNotFound) const {
    for (const auto& m : maps_)
        if (m->Name() == nameOrId || (!m->Id().empty() && m->Id() == nameOrId)) return m.get();
    if (throwIfNotFound) throw ActionNotFound("Cannot find action map '" + nameOrId + "'");
    return nullptr;
}

InputAction* ActionSet::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    // Only the first slash splits: "Player/Move/Fast" looks for action "Move/Fast" in map
    // "Player". Text with a slash is not tried as a plain action name, so an action with a slash
    // in its name needs the map prefix.
    const std::size_t slash = nameOrId.find('/');
    if (slash != std::string::npos) {
        if (ActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* a = map->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        // If two maps have an action of this name, the earlier map wins; the slash form picks the
        // other.
        for (const auto& m : maps_)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound)
        throw ActionNotFound("Cannot find action '" + nameOrId + "' in '" + name_ + "'");
    return nullptr;
}

int ActionSet::FindControlSchemeIndex(const std::string& name) const {
    // Counts failed searches too; the counter is mutable so that this const lookup can change it.
    ++schemeSearches_;
    for (std::size_t i = 0; i < schemes_.size(); ++i)
        if (schemes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<ActionBinding> ActionSet::Bindings() const {
    std::vector<ActionBinding> out;
    for (const auto& m : maps_)
        out.insert(out.end(), m->Bindings().begin(), m->Bindings().end());
    return out;
}

int ActionSet::FindBinding(const ActionBinding& mask, InputAction*& action) const {
    // The index runs on across maps: if the first map has 3 bindings, the second binding of the
    // next map is 3 + 1 = 4. A mask with all five compared fields empty matches the first binding,
    // index 0.
    int index = 0;
    for (const auto& m : maps_)
        for (const ActionBinding& b : m->Bindings()) {
            if (Matches(mask.name, b.name) && Matches(mask.id, b.id) &&
                Matches(mask.path, b.path) && Matches(mask.groups, b.groups) &&
                Matches(mask.action, b.action)) {
                // This can be null even though the index is valid, when the binding names no
                // action in its map.
                action = m->FindAction(b.action);
                return index;
            }
            ++index;
        }
    action = nullptr;
    return -1;
}

// The pointers are plain and do not keep the actions alive.
std::vector<InputAction*> ActionSet::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->Actions())
            out.push_back(a.get());
    return out;
}

// Compares addresses, so an action of the same name from another set built from the same text is
// not contained, and null gives false.
bool ActionSet::Contains(const InputAction* action) const {
    for (const auto& m : maps_)
        for (const auto& a : m->Actions())
            if (a.get() == action) return true;
    return false;
}

void ActionSet::Enable() {
    for (const auto& m : maps_)
        m->Enable();
}

void ActionSet::Disable() {
    for (const auto& m : maps_)
        m->Disable();
}

}  // namespace platform
