#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace platform {

/// The kinds of argument an entry point takes (scene-wired listeners, buttons, script calls).
enum class ArgKind { None, Int, Float, Bool, String, Object };
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;
const char* ArgKindName(ArgKind kind);

struct FieldInfo;
template <class T>
class TypeBuilder;

/// Reads field values out of scene data. Implemented by the scene loader, which knows the
/// file, the JSON path and how ids resolve. Each Read reports its own error and returns
/// false. Reference reads may finish later (when every object exists): the assign callback
/// then runs, returning false when the target is of the wrong type.
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    virtual bool Read(const nlohmann::json& v, bool& out) = 0;
    virtual bool Read(const nlohmann::json& v, int& out) = 0;
    virtual bool Read(const nlohmann::json& v, float& out) = 0;
    virtual bool Read(const nlohmann::json& v, std::string& out) = 0;
    virtual bool Read(const nlohmann::json& v, Vec2& out) = 0;
    virtual bool Read(const nlohmann::json& v, Vec3& out) = 0;
    virtual bool Read(const nlohmann::json& v, Quat& out) = 0;
    virtual bool Read(const nlohmann::json& v, Color& out) = 0;
    virtual bool ReadObjectRef(const nlohmann::json& v,
                               std::function<bool(SceneObject*)> assign) = 0;
    virtual bool ReadComponentRef(const nlohmann::json& v, std::type_index type,
                                  std::function<bool(Component*)> assign) = 0;
    virtual bool ReadAssetRef(const nlohmann::json& v, std::type_index type,
                              std::function<bool(std::shared_ptr<Asset>)> assign) = 0;
    virtual bool ReadPrefabRef(const nlohmann::json& v, std::function<void(PrefabRef)> assign) = 0;
    virtual bool ReadEvent(const nlohmann::json& v, DesignerEvent& out) = 0;
    /// A plain record (a type with fields but no component or asset): `v` holds its fields
    /// by name, read into `record` through `fields`.
    virtual bool ReadRecord(const nlohmann::json& /*v*/, void* /*record*/,
                            const std::vector<FieldInfo>& /*fields*/, std::type_index /*type*/) {
        return false;
    }
    /// For lists: each element is read with its index on the error path.
    virtual bool ReadList(const nlohmann::json& v, std::size_t& count) = 0;
    virtual void PushIndex(std::size_t index) = 0;
    virtual void Pop() = 0;
};

template <class T, class Enable = void>
struct FieldTraits;  // how a field of type T is read; specialised below

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                                       std::is_same_v<T, float> || std::is_same_v<T, std::string> ||
                                       std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                       std::is_same_v<T, Quat> || std::is_same_v<T, Color>>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, T& out) { return r.Read(v, out); }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, Ref<SceneObject>& out) {
        return r.ReadObjectRef(v, [&out](SceneObject* o) {
            out = Ref<SceneObject>(o);
            return true;
        });
    }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, Ref<T>& out) {
        return r.ReadComponentRef(v, std::type_index(typeid(T)), [&out](Component* c) {
            T* t = dynamic_cast<T*>(c);
            if (c != nullptr && t == nullptr) return false;
            out = Ref<T>(t);
            return true;
        });
    }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, std::shared_ptr<T>& out) {
        return r.ReadAssetRef(v, std::type_index(typeid(T)), [&out](std::shared_ptr<Asset> a) {
            auto t = std::dynamic_pointer_cast<T>(a);
            if (a && !t) return false;
            out = std::move(t);
            return true;
        });
    }
};

template <>
struct FieldTraits<PrefabRef> {
    static bool Read(FieldReader& r, const nlohmann::json& v, PrefabRef& out) {
        return r.ReadPrefabRef(v, [&out](PrefabRef p) { out = std::move(p); });
    }
};

template <>
struct FieldTraits<DesignerEvent> {
    static bool Read(FieldReader& r, const nlohmann::json& v, DesignerEvent& out) {
        return r.ReadEvent(v, out);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, T& out) {
        int raw = 0;
        if (!r.Read(v, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    }
};

/// A plain record type: it lists its fields with `static void Reflect(TypeBuilder<T>&)` but is
/// neither a component nor an asset (for example an entry of a shop's list).
template <class T>
concept PlainRecord = std::is_class_v<T> && !std::is_base_of_v<Component, T> &&
                      !std::is_base_of_v<Asset, T> && requires(TypeBuilder<T> & b) {
    T::Reflect(b);
};

template <class T>
struct FieldTraits<T, std::enable_if_t<PlainRecord<T>>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, T& out);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, std::vector<T>& out);
};

struct FieldInfo {
    std::string name;
    std::function<bool(void* instance, FieldReader&, const nlohmann::json&)> read;
    /// After a read: why the value read can't be, or null when it can (may be empty).
    std::function<const char*(const void* instance)> check;
};

/// A field check for sizes, lengths and masses.
struct NotNegativeCheck {
    bool operator()(float v) const { return v >= 0; }
    bool operator()(const Vec3& v) const { return v.x >= 0 && v.y >= 0 && v.z >= 0; }
};
inline constexpr NotNegativeCheck NotNegative{};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool argOptional = false;  // callable without its argument too
    std::function<void(Component&, const Arg&)> invoke;
};

/// What the engine knows of one registered type: a component or a data asset.
struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    bool isAsset = false;
    std::function<Component*(SceneObject&)> addTo;   // components
    std::function<std::shared_ptr<Asset>()> create;  // assets
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<std::function<void(Component&)>> binders;  // name designer events for traces
    /// Editor-only notes (headings, tooltips, menu entries); no behaviour.
    std::vector<std::pair<std::string, std::string>> notes;

    const FieldInfo* FindField(const std::string& field) const;
    const MethodInfo* FindMethod(const std::string& method) const;
};

template <class T>
class TypeBuilder;

/// Every component and asset type that scene data can name. Types add themselves once,
/// beside their class, with GAME_REGISTER_TYPE.
class Registry {
  public:
    static Registry& Global();

    template <class T>
    void Add(const char* name);

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// The registered name of a component's type, or its C++ name.
    std::string NameOf(const Component& c) const;
    /// Names the designer events of a newly added component.
    void Bind(Component& c) const;
    std::vector<const TypeInfo*> All() const;

  private:
    void Insert(std::unique_ptr<TypeInfo> info);
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<TypeInfo>> owned_;
};

namespace detail {
template <class A>
struct IsOptional : std::false_type {};
template <class A>
struct IsOptional<std::optional<A>> : std::true_type {};

template <class A>
struct ArgOf;
template <>
struct ArgOf<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
};
template <>
struct ArgOf<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
};

/// The argument as the method wants it; false when the kinds don't fit.
template <class A>
bool Convert(const Arg& arg, A& out) {
    if constexpr (std::is_same_v<A, float>) {
        if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<A, SceneObject*>) {
        if (auto* o = std::get_if<Ref<SceneObject>>(&arg)) return out = o->Get(), true;
        return false;
    } else {
        if (auto* v = std::get_if<A>(&arg)) return out = *v, true;
        return false;
    }
}
void ReportBadArgument(Component& c, const std::string& method);
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(const char* name, M C::*member) {
        info_.fields.push_back({name,
                                [member](void* obj, FieldReader& r, const nlohmann::json& v) {
                                    return FieldTraits<M>::Read(r, v,
                                                                static_cast<T*>(obj)->*member);
                                },
                                {}});
        return *this;
    }

    /// A field whose values must pass `valid`; scene data with one that does not is a load
    /// error that says `why`.
    template <class M, class C, class Valid>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(const char* name, M C::*member, Valid valid,
                                                        const char* why) {
        Field(name, member);
        info_.fields.back().check = [member, valid, why](const void* obj) -> const char* {
            return valid(static_cast<const T*>(obj)->*member) ? nullptr : why;
        };
        return *this;
    }

    /// A designer event: wired from scene data and named in traces.
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Event(const char* name,
                                                        DesignerEvent C::*member) {
        Field(name, member);
        if constexpr (std::is_base_of_v<Component, T>) {
            info_.binders.push_back(
                [name, member](Component& c) { (static_cast<T&>(c).*member).Bind(&c, name); });
        }
        return *this;
    }

    template <class R, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*fn)()) {
        info_.methods.push_back({name, ArgKind::None, false,
                                 [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class R, class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        if constexpr (detail::IsOptional<Plain>::value) {
            using Inner = typename Plain::value_type;
            info_.methods.push_back(
                {name, detail::ArgOf<Inner>::kind, true, [fn, name](Component& c, const Arg& arg) {
                     if (std::holds_alternative<std::monostate>(arg)) {
                         (static_cast<T&>(c).*fn)(std::nullopt);
                         return;
                     }
                     Inner v{};
                     if (!detail::Convert(arg, v)) return detail::ReportBadArgument(c, name);
                     (static_cast<T&>(c).*fn)(v);
                 }});
        } else {
            info_.methods.push_back(
                {name, detail::ArgOf<Plain>::kind, false, [fn, name](Component& c, const Arg& arg) {
                     Plain v{};
                     if (!detail::Convert(arg, v)) return detail::ReportBadArgument(c, name);
                     (static_cast<T&>(c).*fn)(v);
                 }});
        }
        return *this;
    }

    TypeBuilder& Note(const char* key, const char* text) {
        info_.notes.emplace_back(key, text);
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
void Registry::Add(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        info->addTo = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    } else {
        static_assert(std::is_base_of_v<Asset, T>, "only components and assets register");
        info->isAsset = true;
        info->create = [] { return std::make_shared<T>(); };
    }
    TypeBuilder<T> builder(*info);
    T::Reflect(builder);
    Insert(std::move(info));
}

template <class T>
bool FieldTraits<std::vector<T>>::Read(FieldReader& r, const nlohmann::json& v,
                                       std::vector<T>& out) {
    std::size_t count = 0;
    if (!r.ReadList(v, count)) return false;
    // Sized before any element is read: deferred reference reads keep element addresses.
    out.clear();
    out.resize(count);
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) {
        r.PushIndex(i);
        ok = FieldTraits<T>::Read(r, v[i], out[i]) && ok;
        r.Pop();
    }
    return ok;
}

/// The fields of a plain record type, listed once.
template <class T>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        TypeInfo info;
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
        return std::move(info.fields);
    }();
    return fields;
}

template <class T>
bool FieldTraits<T, std::enable_if_t<PlainRecord<T>>>::Read(FieldReader& r, const nlohmann::json& v,
                                                            T& out) {
    return r.ReadRecord(v, &out, RecordFields<T>(), std::type_index(typeid(T)));
}

}  // namespace platform

/// Registers a component or asset type under its class name; the class provides
/// `static void Reflect(platform::TypeBuilder<T>&)`.
#define GAME_REGISTER_TYPE_NAMED(Type, Name)              \
    namespace {                                           \
    [[maybe_unused]] const bool kRegistered_##Name = [] { \
        ::platform::Registry::Global().Add<Type>(#Name);  \
        return true;                                      \
    }();                                                  \
    }
#define GAME_REGISTER_TYPE(Type) GAME_REGISTER_TYPE_NAMED(Type, Type)
