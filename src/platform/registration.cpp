/*
 * Keeps one TypeInfo per registration and finds it by name or by C++ type. Insert indexes each
 * filled entry both ways; later calls on a live component start from its dynamic type and run the
 * callbacks stored in its entry. The type match is exact, so a component of an unregistered
 * derived class gets no binding, companions or observed values, even when its base is registered.
 */
#include "platform/registration.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine.h"

namespace platform {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "integer";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "boolean";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
        case ArgKind::Asset:
            return "asset";
    }
    return "none";
}

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

Registry& Registry::Global() {
    // Built on the first call, so registrations made by static initialisers work in whatever order
    // the sources are initialised.
    static Registry registry;
    return registry;
}

void Registry::Insert(std::unique_ptr<TypeInfo> info) {
    // A repeated name or type redirects its lookup to the newer entry, while the older one stays
    // in owned_ and in All(). The raw pointers must be taken before the move empties info.
    byName_[info->name] = info.get();
    byType_[info->type] = info.get();
    owned_.push_back(std::move(info));
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string Registry::NameOf(const Lifetime& c) const {
    if (const TypeInfo* info = Find(std::type_index(typeid(c)))) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(c).name();
    // The demangler allocates with malloc, so its result is freed once copied; freeing null is
    // harmless.
    std::free(demangled);
    return name;
}

void Registry::Bind(Component& c) const {
    if (const TypeInfo* info = Find(std::type_index(typeid(c))))
        for (const auto& bind : info->binders)
            bind(c);
}

void Registry::AddCompanionsOf(Component& c) const {
    const TypeInfo* info = Find(std::type_index(typeid(c)));
    if (info == nullptr || c.IsDestroyed()) return;
    SceneObject& o = c.Object();
    for (const CompanionInfo& companion : info->companions) {
        // Tested again for each companion, since the object may be destroyed while an earlier one
        // is added.
        if (o.IsDestroyed()) return;
        if (!companion.present(o)) companion.add(o);
    }
}

void Registry::Observe(const Component& c, ObservedValues& out) const {
    if (const TypeInfo* info = Find(std::type_index(typeid(c))))
        for (const auto& observe : info->observers)
            observe(c, out);
}

std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& info : owned_)
        out.push_back(info.get());
    return out;
}

namespace detail {
void ReportBadArgument(Component& c, const std::string& method) {
    c.LogError("the argument given to " + method + " is of the wrong kind");
}
}  // namespace detail

}  // namespace platform
