#pragma once

// Registering types for scene data: the builder that a type's `Reflect` fills, the registry,
// and GAME_REGISTER_TYPE. Included by the sources that register types; headers need only
// "platform/reflect.h". JSON values are only passed through here, so the JSON library is
// declared, not included.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
#include "platform/reflect.h"
#include "platform/scene_object.h"

namespace platform {

/// The kinds of argument an entry point takes (scene-wired listeners, buttons, script calls).
/// An asset argument is named by the asset's name.
enum class ArgKind { None, Int, Float, Bool, String, Object, Asset };
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>,
                         std::shared_ptr<Asset>>;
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
    /// An enum value: one of `names` (by name), or its index below `names.size()`.
    virtual bool ReadEnum(const nlohmann::json& v, std::span<const std::string_view> names,
                          int& out) = 0;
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
    /// Element `index` of a list that ReadList accepted.
    virtual const nlohmann::json& At(const nlohmann::json& list, std::size_t index) = 0;
    virtual void PushIndex(std::size_t index) = 0;
    virtual void Pop() = 0;
    /// Reports a value that does not fit, at the current place; returns false.
    virtual bool Fail(const std::string& what) = 0;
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

/// Enums are read by name or index and never take a value outside their list.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, T& out) {
        int raw = 0;
        if (!r.ReadEnum(v, EnumNames<T>::List(), raw)) return false;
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
    /// For an asset argument: its type, and whether an asset is of it.
    std::type_index assetType{typeid(void)};
    std::function<bool(const Asset&)> acceptsAsset;
};

/// A component that a type needs on its object. The loader and AddComponent add it where the
/// object has none of `type` (or of a type derived from it).
struct CompanionInfo {
    std::type_index type{typeid(void)};
    std::function<bool(const SceneObject&)> present;
    std::function<void(SceneObject&)> add;
};

/// Receives what a person would see or check of a component (the STATE dump), by name.
class ObservedValues {
  public:
    virtual ~ObservedValues() = default;
    virtual void Add(const char* name, bool value) = 0;
    virtual void Add(const char* name, int value) = 0;
    virtual void Add(const char* name, float value) = 0;
    virtual void Add(const char* name, const std::string& value) = 0;
    virtual void Add(const char* name, const Vec3& value) = 0;
    virtual void Add(const char* name, const Color& value) = 0;
    /// An asset by its name; null when none is set.
    virtual void Add(const char* name, const Asset* value) = 0;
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
    std::vector<CompanionInfo> companions;
    std::vector<std::function<void(const Component&, ObservedValues&)>> observers;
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
    /// The registered name of a component's or asset's type, or its C++ name.
    std::string NameOf(const Lifetime& c) const;
    /// Names the designer events of a newly added component.
    void Bind(Component& c) const;
    /// Adds the companions of `c`'s type that its object lacks. Called by the engine when a
    /// component is added, or, for objects built in a construction scope, when the scope
    /// ends: so companions listed in the scene data are never added twice.
    void AddCompanionsOf(Component& c) const;
    /// Hands the observable values that `c`'s registered type declares to `out`.
    void Observe(const Component& c, ObservedValues& out) const;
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
template <class A>
requires std::is_base_of_v<Asset, A>
struct ArgOf<std::shared_ptr<A>> {
    static constexpr ArgKind kind = ArgKind::Asset;
};

template <class A>
struct AssetArg {
    static void Describe(MethodInfo&) {}
};
template <class A>
struct AssetArg<std::shared_ptr<A>> {
    static void Describe(MethodInfo& m) {
        m.assetType = std::type_index(typeid(A));
        m.acceptsAsset = [](const Asset& a) { return dynamic_cast<const A*>(&a) != nullptr; };
    }
};
template <class A>
struct IsSharedAsset : std::false_type {};
template <class A>
struct IsSharedAsset<std::shared_ptr<A>> : std::is_base_of<Asset, A> {};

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
    } else if constexpr (IsSharedAsset<A>::value) {
        auto* a = std::get_if<std::shared_ptr<Asset>>(&arg);
        if (a == nullptr) return false;
        if (!*a) return out = nullptr, true;
        out = std::dynamic_pointer_cast<typename A::element_type>(*a);
        return out != nullptr;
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
        MethodInfo& m = info_.methods.emplace_back();
        m.name = name;
        m.invoke = [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

    template <class R, class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        if constexpr (detail::IsOptional<Plain>::value) {
            using Inner = typename Plain::value_type;
            static_assert(!detail::IsSharedAsset<Inner>::value,
                          "an asset argument is optional already: pass null");
            MethodInfo& m = info_.methods.emplace_back();
            m.name = name;
            m.arg = detail::ArgOf<Inner>::kind;
            m.argOptional = true;
            m.invoke = [fn, name](Component& c, const Arg& arg) {
                if (std::holds_alternative<std::monostate>(arg)) {
                    (static_cast<T&>(c).*fn)(std::nullopt);
                    return;
                }
                Inner v{};
                if (!detail::Convert(arg, v)) return detail::ReportBadArgument(c, name);
                (static_cast<T&>(c).*fn)(v);
            };
        } else {
            MethodInfo& m = info_.methods.emplace_back();
            m.name = name;
            m.arg = detail::ArgOf<Plain>::kind;
            m.invoke = [fn, name](Component& c, const Arg& arg) {
                Plain v{};
                if (!detail::Convert(arg, v)) return detail::ReportBadArgument(c, name);
                (static_cast<T&>(c).*fn)(v);
            };
            detail::AssetArg<Plain>::Describe(m);
        }
        return *this;
    }

    /// A component this type needs on its object, added with it where the object has none
    /// (`t.Requires<AudioSource>()`). An abstract type names its CompanionDefault.
    template <class C>
    TypeBuilder& Requires() {
        static_assert(std::is_base_of_v<Component, T>, "only components have companions");
        static_assert(std::is_base_of_v<Component, C>, "a companion is a component");
        using Concrete = typename CompanionDefault<C>::type;
        static_assert(!std::is_abstract_v<Concrete>,
                      "an abstract companion type needs a CompanionDefault specialisation");
        static_assert(std::is_base_of_v<C, Concrete>);
        info_.companions.push_back(
            {std::type_index(typeid(C)),
             [](const SceneObject& o) { return o.GetComponent<C>() != nullptr; },
             [](SceneObject& o) { o.AddComponent<Concrete>(); }});
        return *this;
    }

    /// A value shown for this component in the STATE dump: `get(const T&)` returns a bool,
    /// int, float, string, Vec3, Color or an asset pointer.
    template <class F>
    TypeBuilder& Observe(const char* name, F get) {
        info_.observers.push_back([name, get](const Component& c, ObservedValues& out) {
            const auto& value = get(static_cast<const T&>(c));
            using V = std::remove_cvref_t<decltype(value)>;
            if constexpr (detail::IsSharedAsset<V>::value)
                out.Add(name, static_cast<const Asset*>(value.get()));
            else
                out.Add(name, value);
        });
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
        ok = FieldTraits<T>::Read(r, r.At(v, i), out[i]) && ok;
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
