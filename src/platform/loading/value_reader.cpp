/*
 * Converts JSON values into the C++ values of registered fields and turns references into
 * assignments. Scalars, vectors, enums, assets and templates are delivered during the read. Object
 * and component references and event listeners are only checked for shape at first; a closure
 * holding a copy of the JSON is then queued in the links and finds its target later. The two
 * stages report errors differently: during the read a failure is recorded with its path and passed
 * up as false until a caller uses ThrowError, while the queued closures throw a LoadError
 * themselves.
 */
#include "platform/loading/value_reader.h"

#include <cxxabi.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/loading/json_file.h"
#include "platform/loading/library.h"
#include "platform/loading/links.h"
#include "platform/loading/load_error.h"

namespace platform {
namespace {

// The demangler allocates its result with malloc, so it is copied into the string and then
// released with free, which also accepts null. When demangling fails, the raw name is returned.
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && out != nullptr ? out : name;
    std::free(out);
    return text;
}

// The lookup goes by the runtime type of the object, not by the base it is passed as, so messages
// name the concrete class.
std::string RegisteredName(const Lifetime& thing) {
    if (const TypeInfo* info = Registry::Global().Find(std::type_index(typeid(thing))))
        return info->name;
    return Demangle(typeid(thing).name());
}

// The unsigned case must come first, because is_number_integer is true for unsigned values too.
// Read as signed, 18446744073709551615 would wrap to -1 and pass the range test. A number with a
// fraction part, even 3.0, is refused, and a refusal leaves `out` untouched.
bool ReadInt(const nlohmann::json& v, int& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    auto i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
}

bool ReadFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The range is tested before the cast, since casting a double beyond the float range is
    // undefined. 1e39 is finite as a double but above the largest float, about 3.4e38, so it is
    // refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

/// The argument a wired listener passes, as its entry point wants it.
Arg ListenerArgument(const MethodInfo& method, const std::string& owner, const nlohmann::json* arg,
                     const Links& links, const Library& library, const std::string& where) {
    const std::string name = owner + "." + method.name;
    const std::string at = where + ".argument";
    // Here even an explicit null counts as an argument, because `arg` is null only when the key is
    // absent.
    if (method.arg == ArgKind::None) {
        if (arg != nullptr) throw LoadError(links.File(), at, name + " takes no argument");
        return {};
    }
    const std::string wanted = std::string("an argument of kind ") + ArgKindName(method.arg);
    // The error names the listener itself, as there is no argument entry to point at. A method
    // with an optional argument gets an empty Arg.
    if (arg == nullptr) {
        if (method.argOptional) return {};
        throw LoadError(links.File(), where, name + " needs " + wanted);
    }
    // Builds the error without throwing it, so the message is only put together in a case that
    // fails.
    const auto wrong = [&] {
        return LoadError(links.File(), at,
                         name + " needs " + wanted + ", not " + JsonKindName(*arg));
    };
    switch (method.arg) {
        case ArgKind::Int: {
            int i = 0;
            if (!ReadInt(*arg, i)) throw wrong();
            return i;
        }
        case ArgKind::Float: {
            float f = 0;
            if (!ReadFloat(*arg, f)) throw wrong();
            return f;
        }
        case ArgKind::Bool:
            if (!arg->is_boolean()) throw wrong();
            return arg->get<bool>();
        case ArgKind::String:
            if (!arg->is_string()) throw wrong();
            return arg->get<std::string>();
        case ArgKind::Object:
            if (arg->is_null()) return Ref<SceneObject>();
            // Unlike ReadObjectRef, this takes the object part of the target without refusing a
            // reference that names a component.
            return Ref<SceneObject>(links.Find(*arg, at).object);
        case ArgKind::Asset: {
            if (arg->is_null()) return std::shared_ptr<Asset>();
            if (!arg->is_string())
                throw LoadError(
                    links.File(), at,
                    name + " needs an asset, named by a string, not " + JsonKindName(*arg));
            const std::string assetName = arg->get<std::string>();
            std::shared_ptr<Asset> asset = library.FindAsset(assetName);
            if (!asset)
                throw LoadError(links.File(), at, "there is no asset named '" + assetName + "'");
            // A method without an acceptsAsset test takes an asset of any type.
            if (method.acceptsAsset && !method.acceptsAsset(*asset))
                throw LoadError(links.File(), at,
                                "the asset '" + assetName + "' is of type " +
                                    RegisteredName(*asset) + ", not " +
                                    TypeNameOf(method.assetType));
            return asset;
        }
        case ArgKind::None:
            break;
    }
    return {};
}

}  // namespace

std::string TypeNameOf(std::type_index type) {
    if (const TypeInfo* info = Registry::Global().Find(type)) return info->name;
    return Demangle(type.name());
}

void ValueReader::ThrowError() const {
    // The recorded path is used, not the current one, because the scopes around the failing value
    // have usually closed by now.
    if (error_) throw LoadError(file_, errorWhere_, *error_);
    throw LoadError(file_, path_.ToString(), "this value could not be read");
}

bool ValueReader::Fail(const std::string& what) {
    // The first error wins. It comes from the innermost reader, so an outer one that fails as a
    // consequence can't replace it with a vaguer message or a shorter path. Returning false lets
    // callers write the failure and the return as one statement.
    if (!error_) {
        error_ = what;
        errorWhere_ = path_.ToString();
    }
    return false;
}

bool ValueReader::Read(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return Fail("expected true or false, not " + JsonKindName(v));
    out = v.get<bool>();
    return true;
}

bool ValueReader::Read(const nlohmann::json& v, int& out) {
    if (ReadInt(v, out)) return true;
    // ReadInt gives false both for a wrong kind and for a value out of range, so the kind is
    // tested again to pick the message: 3000000000 is out of range, 1.5 is not an integer.
    if (v.is_number_integer() || v.is_number_unsigned())
        return Fail("the integer is out of range (32-bit)");
    return Fail("expected an integer, not " + JsonKindName(v));
}

bool ValueReader::Read(const nlohmann::json& v, float& out) {
    if (ReadFloat(v, out)) return true;
    if (v.is_number()) return Fail("the number is out of range");
    return Fail("expected a number, not " + JsonKindName(v));
}

bool ValueReader::Read(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) return Fail("expected a string, not " + JsonKindName(v));
    out = v.get<std::string>();
    return true;
}

// The length is checked before anything is written, so `out` needs room for maxCount floats and no
// more. Slots beyond the end of a shorter list keep what the caller put there.
bool ValueReader::ReadNumbers(const nlohmann::json& v, std::size_t minCount, std::size_t maxCount,
                              const char* shape, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        return Fail(std::string("expected ") + shape + ", not " +
                    (v.is_array() ? "a list of " + std::to_string(v.size()) : JsonKindName(v)));
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!ReadFloat(v[i], out[i])) {
            // The index has to be on the path while Fail runs, since Fail copies the path at that
            // moment, and it must come off again before returning.
            path_.Push(i);
            bool r = Fail(v[i].is_number() ? std::string("the number is out of range")
                                           : "expected a number, not " + JsonKindName(v[i]));
            path_.Pop();
            return r;
        }
    }
    return true;
}

bool ValueReader::Read(const nlohmann::json& v, Vec2& out) {
    // Reading into a local array keeps a half-read vector out of the result: [1, "a"] fills the
    // first slot and then fails with `out` unchanged.
    float f[2];
    if (!ReadNumbers(v, 2, 2, "[x, y]", f)) return false;
    out = {f[0], f[1]};
    return true;
}

bool ValueReader::Read(const nlohmann::json& v, Vec3& out) {
    float f[3];
    if (!ReadNumbers(v, 3, 3, "[x, y, z]", f)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ValueReader::Read(const nlohmann::json& v, Quat& out) {
    float f[4];
    if (!ReadNumbers(v, 4, 4, "[x, y, z, w]", f)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool ValueReader::Read(const nlohmann::json& v, Color& out) {
    // The last slot starts at 1, so [1, 0, 0] gives the colour (1, 0, 0, 1).
    float f[4] = {0, 0, 0, 1};
    if (!ReadNumbers(v, 3, 4, "[r, g, b] or [r, g, b, a]", f)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Accepts a name, matched exactly, or its position in `names`. With three names the numbers 0 to 2
// are valid, and 3 or -1 is refused.
bool ValueReader::ReadEnum(const nlohmann::json& v, std::span<const std::string_view> names,
                           int& out) {
    const auto choices = [&] {
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i == 0 ? "\"" : ", \"") + std::string(names[i]) + "\"";
        return text;
    };
    if (v.is_string()) {
        const std::string name = v.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return out = static_cast<int>(i), true;
        return Fail("unknown value '" + name + "' (one of " + choices() + ")");
    }
    if (v.is_number_integer() || v.is_number_unsigned()) {
        int index = 0;
        if (ReadInt(v, index) && index >= 0 && static_cast<std::size_t>(index) < names.size())
            return out = index, true;
        // The number is printed from the JSON, because `index` holds nothing useful when the value
        // didn't fit an int.
        return Fail("the value " + v.dump() + " is out of range (0 to " +
                    std::to_string(names.size() - 1) + ", or a name: " + choices() + ")");
    }
    return Fail("expected a name (one of " + choices() + ") or its number, not " + JsonKindName(v));
}

bool ValueReader::NeedLinks(const char* what) {
    // The reference readers use links_ without testing it again, so this check has to come first
    // in each of them.
    if (links_ != nullptr) return true;
    return Fail(std::string("an asset can't refer to ") + what + " of a scene");
}

bool ValueReader::CheckReferenceShape(const nlohmann::json& v, const std::string& where) {
    try {
        // CheckShape reports by throwing. The exception is turned into a recorded error here, so
        // that reading keeps to its false-on-failure rule.
        links_->CheckShape(v, where);
    } catch (const LoadError&) {
        return Fail("a reference is an id (a string) or {\"path\": \"Root/Child\"}, not " +
                    JsonKindName(v));
    }
    return true;
}

bool ValueReader::ReadObjectRef(const nlohmann::json& v, std::function<bool(SceneObject*)> assign) {
    if (!NeedLinks("objects")) return false;
    // Null needs no lookup, so it is assigned at once instead of being queued.
    if (v.is_null()) return assign(nullptr);
    // The path is turned into text now, because path_ will have moved on when the closure runs.
    const std::string where = path_.ToString();
    if (!CheckReferenceShape(v, where)) return false;
    // The closure takes the links pointer and not `this`: readers can be short-lived locals, as in
    // ObjectBuilder, and are gone when the references are resolved.
    Links* links = links_;
    links_->Defer([links, ref = v, where, assign = std::move(assign)] {
        Links::Target t = links->Find(ref, where);
        if (t.component != nullptr)
            throw LoadError(
                links->File(), where,
                t.label + " is a component (" + RegisteredName(*t.component) + "), not an object");
        assign(t.object);
    });
    return true;
}

bool ValueReader::ReadComponentRef(const nlohmann::json& v, std::type_index type,
                                   std::function<bool(Component*)> assign) {
    if (!NeedLinks("components")) return false;
    if (v.is_null()) return assign(nullptr);
    const std::string where = path_.ToString();
    if (!CheckReferenceShape(v, where)) return false;
    Links* links = links_;
    // The type serves only the messages. Whether a component fits is decided by `assign`, which
    // returns false for one it can't take.
    links_->Defer([links, ref = v, where, type, assign = std::move(assign)] {
        Links::Target t = links->Find(ref, where);
        const std::string wanted = TypeNameOf(type);
        // A reference that names a component directly must fit by itself; the other components of
        // its object are not tried.
        if (t.component != nullptr) {
            if (!assign(t.component))
                throw LoadError(
                    links->File(), where,
                    t.label + " is of type " + RegisteredName(*t.component) + ", not " + wanted);
            return;
        }
        // A reference to an object takes the first component that `assign` accepts, so with two
        // fitting ones the earlier in the list wins.
        for (const auto& c : t.object->Components())
            if (assign(c.get())) return;
        throw LoadError(links->File(), where, t.label + " has no " + wanted);
    });
    return true;
}

bool ValueReader::ReadAssetRef(const nlohmann::json& v, std::type_index type,
                               std::function<bool(std::shared_ptr<Asset>)> assign) {
    if (v.is_null()) return assign(nullptr);
    if (!v.is_string()) return Fail("an asset is named by a string, not " + JsonKindName(v));
    const std::string name = v.get<std::string>();
    // Assets are looked up during the read, so the library must be able to find them by this time;
    // only scene references wait.
    std::shared_ptr<Asset> asset = library_.FindAsset(name);
    if (!asset) return Fail("there is no asset named '" + name + "'");
    if (!assign(asset))
        return Fail("the asset '" + name + "' is of type " + RegisteredName(*asset) + ", not " +
                    TypeNameOf(type));
    // The setter is handed over last because the move empties it. The receiver can call it again
    // later, for instance with null to clear the link. Null references returned earlier and are
    // not reported.
    if (onAssetLink_) onAssetLink_(std::move(assign));
    return true;
}

bool ValueReader::ReadPrefabRef(const nlohmann::json& v, std::function<void(PrefabRef)> assign) {
    if (v.is_null()) {
        assign(nullptr);
        return true;
    }
    if (!v.is_string()) return Fail("a template is named by a string, not " + JsonKindName(v));
    PrefabRef prefab = library_.FindPrefab(v.get<std::string>());
    if (!prefab) return Fail("there is no template named '" + v.get<std::string>() + "'");
    assign(std::move(prefab));
    return true;
}

bool ValueReader::ReadList(const nlohmann::json& v, std::size_t& count) {
    if (!v.is_array()) return Fail("expected a list, not " + JsonKindName(v));
    // Only the count is delivered. The elements are read one by one through At, with PushIndex and
    // Pop around each so that errors carry the index.
    count = v.size();
    return true;
}

// `record` is untyped, so it must point to the very type that `fields` was registered for. Keys
// missing from the JSON leave their fields as they were.
bool ValueReader::ReadRecord(const nlohmann::json& v, void* record,
                             const std::vector<FieldInfo>& fields, std::type_index type) {
    if (!v.is_object())
        return Fail("expected the fields of a " + TypeNameOf(type) + " (a JSON object), not " +
                    JsonKindName(v));
    for (const auto& [key, value] : v.items()) {
        JsonPath::Scope at(path_, key);
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == key) field = &f;
        if (field == nullptr) return Fail(TypeNameOf(type) + " has no field '" + key + "'");
        // The field gets this same reader, so nested records extend the same path and share the
        // one recorded error.
        if (!field->read(record, *this, value)) return false;
    }
    return true;
}

bool ValueReader::ReadEvent(const nlohmann::json& v, DesignerEvent& out) {
    if (!NeedLinks("listeners")) return false;
    // Null counts as no listeners and adds nothing to the event.
    if (v.is_null()) return true;
    if (!v.is_array()) return Fail("an event's listeners are a list, not " + JsonKindName(v));
    for (std::size_t i = 0; i < v.size(); ++i) {
        JsonPath::Scope at(path_, i);
        if (!ReadListener(v[i], out)) return false;
    }
    return true;
}

bool ValueReader::ReadListener(const nlohmann::json& v, DesignerEvent& out) {
    if (!v.is_object())
        return Fail("a listener is {\"target\": ..., \"method\": ...}, not " + JsonKindName(v));
    // Unknown keys are looked for before missing ones, so a misspelt "target" is reported under
    // the name that was written.
    for (const auto& [key, value] : v.items()) {
        if (key == "target" || key == "component" || key == "method" || key == "argument") continue;
        JsonPath::Scope at(path_, key);
        return Fail("unknown key (a listener has target, component, method and argument)");
    }
    if (!v.contains("target")) return Fail("the listener has no \"target\"");
    if (!v.contains("method") || !v["method"].is_string()) {
        JsonPath::Scope at(path_, "method");
        return Fail("expected the name of the method to call (a string)");
    }
    std::optional<std::string> component;
    if (v.contains("component")) {
        JsonPath::Scope at(path_, "component");
        if (!v["component"].is_string())
            return Fail("expected a component type name, not " + JsonKindName(v["component"]));
        component = v["component"].get<std::string>();
        // That the type exists can be checked now; whether the target has such a component has to
        // wait until it is found.
        const TypeInfo* info = Registry::Global().Find(*component);
        if (info == nullptr || info->isAsset)
            return Fail("there is no component type '" + *component + "'");
    }
    // Taken before the target's scope opens, so it names the listener as a whole. The closure
    // appends ".target", ".method" and the like to it.
    const std::string where = path_.ToString();
    {
        JsonPath::Scope at(path_, "target");
        try {
            links_->CheckShape(v["target"], where);
        } catch (const LoadError&) {
            return Fail("a reference is an id (a string) or {\"path\": \"Root/Child\"}, not " +
                        JsonKindName(v["target"]));
        }
    }
    Links* links = links_;
    const Library* library = &library_;
    // The closure keeps plain pointers to the event and the library, so both must stay at their
    // addresses until the links have been resolved.
    DesignerEvent* event = &out;
    links_->Defer([links, library, event, where, component, listener = v] {
        const std::string method = listener["method"].get<std::string>();
        // Points into the closure's own copy of the listener, so it is valid only while the
        // closure runs; what the event keeps is copied out of it.
        const nlohmann::json* arg = listener.contains("argument") ? &listener["argument"] : nullptr;
        Links::Target t = links->Find(listener["target"], where + ".target");
        Component* target = t.component;
        if (target != nullptr) {
            // The names must be equal, so naming a base class of the target's type is refused.
            if (component && RegisteredName(*target) != *component)
                throw LoadError(
                    links->File(), where + ".component",
                    t.label + " is of type " + RegisteredName(*target) + ", not " + *component);
        } else if (component) {
            // The first live component of the named type is taken; destroyed ones still in the
            // list are skipped.
            for (const auto& c : t.object->Components())
                if (!c->IsDestroyed() && RegisteredName(*c) == *component) {
                    target = c.get();
                    break;
                }
            if (target == nullptr)
                throw LoadError(links->File(), where + ".target",
                                t.label + " has no " + *component);
        } else if (method == "SetActive") {
            // Only an object target without a "component" key gets here. SetActive belongs to the
            // object itself, so it needs no registered method and its argument is checked by hand.
            if (arg == nullptr || !arg->is_boolean())
                throw LoadError(links->File(), where + ".argument",
                                "SetActive needs true or false");
            bool active = arg->get<bool>();
            event->AddWired(
                {Ref<Lifetime>(t.object),
                 [active](Lifetime& l) { static_cast<SceneObject&>(l).SetActive(active); },
                 t.object->Path() + " SetActive"});
            return;
        } else {
            throw LoadError(links->File(), where,
                            "the listener names no \"component\" (only SetActive needs none)");
        }
        const std::string type = RegisteredName(*target);
        // An unregistered type gives no info and ends in the same error as an unknown method.
        const TypeInfo* info = Registry::Global().Find(std::type_index(typeid(*target)));
        const MethodInfo* m = info != nullptr ? info->FindMethod(method) : nullptr;
        if (m == nullptr)
            throw LoadError(links->File(), where + ".method",
                            type + " has no entry point '" + method + "'");
        // The argument is converted once, here, so a wrong one fails the load and not the first
        // call of the event.
        Arg value = ListenerArgument(*m, type, arg, *links, *library, where);
        // The call keeps `m` as a pointer into the type's registration, which must therefore
        // outlive the event. The cast back to Component holds because the Ref beside it was made
        // from one.
        event->AddWired({Ref<Lifetime>(target),
                         [m, value](Lifetime& l) { m->invoke(static_cast<Component&>(l), value); },
                         t.object->Path() + " " + type + "." + method});
    });
    return true;
}

}  // namespace platform
