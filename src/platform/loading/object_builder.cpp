/*
 * Turns JSON entries into objects of an engine by recursive descent. Build chooses between a plain
 * object and a template copy; both take their shared keys through ReadCommon, and a plain object
 * then gets its components and recurses into its children. Scopes keep the JSON path in step with
 * the descent, so an error names the spot where it arose. References met on the way only go into
 * the links, so Finish belongs after the last Build. Objects built at depth one are recorded as
 * tops, and the rollback works from that list alone.
 */
#include "platform/loading/object_builder.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/json_file.h"
#include "platform/loading/load_error.h"
#include "platform/loading/loaded_prefab.h"
#include "platform/loading/value_reader.h"
#include "platform/registration.h"

namespace platform {
namespace {

bool OneOf(const std::string& key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// Objects and template copies of every builder at work on this thread, one inside another.
thread_local int tNesting = 0;

// For a chain of "A" and "B" and a last name "A" this gives "A > B > A".
std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (const auto& name : chain)
        out += name + " > ";
    return out + last;
}

}  // namespace

// The links take their name from file_, not from the parameter, which has been moved from by then.
// This needs file_ to stay declared before links_ in the class.
ObjectBuilder::ObjectBuilder(Engine& engine, const GameData& data, std::string file,
                             std::vector<std::string>& chain)
    : engine_(engine), data_(data), file_(std::move(file)), chain_(chain), links_(file_) {}

// The error carries the path as it stands at the call, so callers enter the scope of the offending
// key first.
void ObjectBuilder::Fail(const std::string& what) const {
    throw LoadError(file_, path_.ToString(), what);
}

std::vector<SceneObject*> ObjectBuilder::Tops() const {
    std::vector<SceneObject*> out;
    for (const auto& t : tops_)
        if (SceneObject* o = t.Get()) out.push_back(o);
    return out;
}

void ObjectBuilder::Rollback() {
    // The newest top goes first. Nested objects are not in the list, so their removal rests on
    // Destroy taking the children along with a top.
    for (auto it = tops_.rbegin(); it != tops_.rend(); ++it)
        if (SceneObject* o = it->Get()) engine_.Destroy(o);
    tops_.clear();
}

SceneObject* ObjectBuilder::Build(const nlohmann::json& entry, SceneObject* parent) {
    if (!entry.is_object()) Fail("an object entry is a JSON object, not " + JsonKindName(entry));
    // The test comes before the counters move, so a refusal leaves them as they were. With 128
    // levels open, the next entry is the one refused. The count belongs to the thread, not to this
    // builder, which is how the levels around a template count for the objects inside it.
    if (tNesting >= kMaxNesting)
        Fail("objects nest deeper than " + std::to_string(kMaxNesting) +
             " levels, templates included");
    ++depth_;
    ++tNesting;
    // The destructor also runs when an exception passes through. Without it a failed load would
    // leave tNesting raised, and later loads on the same thread would hit the limit too early.
    struct Leave {
        int& depth;
        ~Leave() {
            --depth;
            --tNesting;
        }
    } leave{depth_};
    // The mere presence of the key decides, so an entry with "prefab": null goes to BuildCopy and
    // is refused there.
    return entry.contains("prefab") ? BuildCopy(entry, parent) : BuildPlain(entry, parent);
}

SceneObject* ObjectBuilder::BuildPlain(const nlohmann::json& entry, SceneObject* parent) {
    // Keys are checked before the object is created, so a misspelt key is reported instead of
    // being ignored.
    for (const auto& [key, value] : entry.items()) {
        if (OneOf(key, {"id", "name", "tag", "layer", "active", "position", "rotation",
                        "quaternion", "scale", "components", "children"}))
            continue;
        JsonPath::Scope at(path_, key);
        Fail(
            "unknown key (an object has id, name, tag, layer, active, position, rotation or "
            "quaternion, scale, components, children, or prefab for a template copy)");
    }
    if (!entry.contains("name") || !entry["name"].is_string()) {
        JsonPath::Scope at(path_, "name");
        Fail("an object needs a name (a string)");
    }
    SceneObject* o = engine_.CreateObject(entry["name"].get<std::string>(), parent);
    // Depth 1 means the call came from outside; the children loop below arrives here at 2 or more.
    // The top is recorded before its other keys are read, so that a failure in any of them still
    // leaves Rollback something to find.
    if (depth_ == 1) {
        tops_.emplace_back(o);
        links_.AddRoot(*o);
    }
    ReadCommon(entry, *o);
    if (entry.contains("components")) {
        JsonPath::Scope at(path_, "components");
        const auto& list = entry["components"];
        if (!list.is_array()) Fail("expected a list of components, not " + JsonKindName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            JsonPath::Scope item(path_, i);
            AddComponent(list[i], *o);
        }
    }
    if (entry.contains("children")) {
        JsonPath::Scope at(path_, "children");
        const auto& list = entry["children"];
        if (!list.is_array()) Fail("expected a list of objects, not " + JsonKindName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            JsonPath::Scope item(path_, i);
            // Going back through Build, not BuildPlain, lets a child be a template copy and counts
            // its level.
            Build(list[i], o);
        }
    }
    return o;
}

SceneObject* ObjectBuilder::BuildCopy(const nlohmann::json& entry, SceneObject* parent) {
    // Components and children are refused here, because a copy takes them from its template.
    for (const auto& [key, value] : entry.items()) {
        if (OneOf(key, {"prefab", "id", "name", "tag", "layer", "active", "position", "rotation",
                        "quaternion", "scale"}))
            continue;
        JsonPath::Scope at(path_, key);
        Fail(
            "unknown key (a template copy has prefab, id, name, tag, layer, active, position, "
            "rotation or quaternion, scale)");
    }
    const LoadedPrefab* prefab = nullptr;
    std::string name;
    {
        JsonPath::Scope at(path_, "prefab");
        if (!entry["prefab"].is_string())
            Fail("a template is named by a string, not " + JsonKindName(entry["prefab"]));
        name = entry["prefab"].get<std::string>();
        prefab = data_.FindLoadedPrefab(name);
        if (prefab == nullptr) Fail("there is no template named '" + name + "'");
        // This test has to come before the name is pushed, or every template would seem to contain
        // itself.
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end())
            Fail("the template '" + name + "' would contain itself: " + ChainText(chain_, name));
    }
    // The chain is the caller's own vector, shared by reference with the builds inside. The name
    // stays on it just while the template is built and is taken off on both ways out; a leftover
    // would make a second, harmless copy of the template look like a loop.
    chain_.push_back(name);
    SceneObject* o = nullptr;
    try {
        o = prefab->BuildTree(engine_, parent, data_, chain_);
    } catch (...) {
        chain_.pop_back();
        throw;
    }
    chain_.pop_back();
    if (depth_ == 1) {
        tops_.emplace_back(o);
        links_.AddRoot(*o);
    }
    // ReadCommon leaves the name alone, since a plain object gets its name on creation. A copy
    // without this key keeps the name BuildTree gave it.
    if (entry.contains("name")) {
        JsonPath::Scope at(path_, "name");
        if (!entry["name"].is_string())
            Fail("expected a string, not " + JsonKindName(entry["name"]));
        o->SetName(entry["name"].get<std::string>());
    }
    // This runs after the template is built, so the entry's values replace the template's, and
    // keys it leaves out change nothing.
    ReadCommon(entry, *o);
    return o;
}

void ObjectBuilder::ReadCommon(const nlohmann::json& entry, SceneObject& o) {
    ValueReader reader(file_, path_, data_, &links_);
    // Returns true only when the key is present and was read; a bad value throws. The scope ends
    // with the call, so the range checks further down open it again to report the right path.
    auto field = [&](const char* key, auto& out) {
        if (!entry.contains(key)) return false;
        JsonPath::Scope at(path_, key);
        if (!reader.Read(entry[key], out)) reader.ThrowError();
        return true;
    };
    std::string id;
    if (field("id", id)) {
        JsonPath::Scope at(path_, "id");
        if (id.empty()) Fail("an id can't be empty");
        links_.AddObject(id, o, path_.ToString());
    }
    std::string tag;
    if (field("tag", tag)) o.SetTag(tag);
    int layer = 0;
    if (field("layer", layer)) {
        if (layer < 0 || layer > 31) {
            JsonPath::Scope at(path_, "layer");
            Fail("a layer lies between 0 and 31");
        }
        o.SetLayer(layer);
    }
    bool active = true;
    if (field("active", active)) o.SetActive(active);

    Transform& t = o.GetTransform();
    Vec3 v;
    if (field("position", v)) t.SetLocalPosition(v);
    // Both keys set the same local rotation, so accepting the two would let the later read
    // silently win.
    if (entry.contains("rotation") && entry.contains("quaternion")) {
        JsonPath::Scope at(path_, "quaternion");
        Fail("give the rotation either as \"rotation\" (Euler degrees) or as \"quaternion\"");
    }
    if (field("rotation", v)) t.SetLocalEulerAngles(v);
    Quat q;
    if (field("quaternion", q)) {
        // A length near zero gives no direction to normalise. Other lengths are accepted and
        // scaled to one: [0, 0, 0, 2] becomes (0, 0, 0, 1).
        if (q.Length() < 1e-6f) {
            JsonPath::Scope at(path_, "quaternion");
            Fail("a rotation quaternion can't be zero");
        }
        t.SetLocalRotation(q.Normalized());
    }
    if (field("scale", v)) t.SetLocalScale(v);
}

void ObjectBuilder::AddComponent(const nlohmann::json& entry, SceneObject& o) {
    if (!entry.is_object()) Fail("a component entry is a JSON object, not " + JsonKindName(entry));
    const TypeInfo* info = nullptr;
    {
        JsonPath::Scope at(path_, "type");
        if (!entry.contains("type") || !entry["type"].is_string())
            Fail("a component needs its type name (a string)");
        const std::string type = entry["type"].get<std::string>();
        info = Registry::Global().Find(type);
        if (info == nullptr) Fail("there is no component type '" + type + "'");
        if (info->isAsset || !info->addTo) Fail("'" + type + "' is an asset type, not a component");
    }
    // The component joins the object before its fields are read, so the readers below write
    // straight into it.
    Component* c = info->addTo(o);
    // Field readers cast to the registered class itself: hand them its most-derived address.
    void* self = dynamic_cast<void*>(c);
    ValueReader reader(file_, path_, data_, &links_);
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        JsonPath::Scope at(path_, key);
        // "id" and "enabled" are handled ahead of the field lookup, so a registered field of
        // either name can't be set from here.
        if (key == "id") {
            std::string id;
            if (!reader.Read(value, id)) reader.ThrowError();
            if (id.empty()) Fail("an id can't be empty");
            links_.AddComponent(id, *c, path_.ToString());
            continue;
        }
        if (key == "enabled") {
            bool enabled = true;
            if (!reader.Read(value, enabled)) reader.ThrowError();
            c->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) Fail(info->name + " has no field '" + key + "'");
        if (!field->read(self, reader, value)) reader.ThrowError();
        // The check follows directly on its own field. nlohmann::json walks keys in sorted order,
        // not in the order of the text, so a check can't count on fields whose names sort later
        // having been read.
        if (field->check)
            if (const char* why = field->check(self)) Fail(why);
    }
}

}  // namespace platform
