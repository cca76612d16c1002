#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace platform {

/// The keys and mouse buttons the game can poll.
enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Escape,
    Mouse0,  // left button
    Mouse1,  // right button
};
inline constexpr int kKeyCount = static_cast<int>(Key::Mouse1) + 1;

/// "A".."Z", "0".."9", "Space", "Escape", "Mouse0", "Mouse1"; nothing for any other name.
std::optional<Key> KeyFromName(const std::string& name);
std::string KeyName(Key key);

/// Key fields in scene data name the key: "Q", "Space", "Mouse0".
template <>
struct EnumNames<Key> {
    static std::span<const std::string_view> List();
};

}  // namespace platform
