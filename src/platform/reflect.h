#pragma once

// The little a header needs to declare that its type is registered for scene data:
// `static void Reflect(platform::TypeBuilder<T>&)`. The builder itself, the registry and
// GAME_REGISTER_TYPE live in "platform/registration.h", which the type's source includes.

namespace platform {

/// Lists a registered type's fields, events, entry points and companions (registration.h).
template <class T>
class TypeBuilder;

/// The names of an enum's values, in value order, for scene data that names them
/// ("Space", "Mouse0"). Specialise beside the enum with
/// `static std::span<const std::string_view> List();`; an enum field without it does not
/// compile, so every enum read from a file has its range checked.
template <class E>
struct EnumNames;

/// The component added when a companion is named by an abstract type (a collider, say).
/// Specialise beside the abstract type with `using type = <concrete type>;`.
template <class T>
struct CompanionDefault {
    using type = T;
};

}  // namespace platform
