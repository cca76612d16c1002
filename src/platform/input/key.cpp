/*
 * Converts keys to names and back, and lists the names for reflection. Both directions compute
 * letters and digits by offset, so they depend on the enum order: A to Z from 0, then Digit0 to
 * Digit9, then the four keys named one by one.
 */
#include "platform/input/key.h"

#include <array>

namespace platform {

std::optional<Key> KeyFromName(const std::string& name) {
    // Case matters here: "C" gives Key::A + 2, which is Key::C, while "c" gives nothing.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    if (name == "Space") return Key::Space;
    if (name == "Escape") return Key::Escape;
    if (name == "Mouse0") return Key::Mouse0;
    if (name == "Mouse1") return Key::Mouse1;
    return std::nullopt;
}

std::string KeyName(Key key) {
    int k = static_cast<int>(key);
    if (key <= Key::Z) return std::string(1, static_cast<char>('A' + k));
    // Letters are already handled, so this range holds digits alone: Digit3 is 29 and Digit0 is
    // 26, which gives '3'.
    if (key <= Key::Digit9)
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Digit0))));
    switch (key) {
        case Key::Space:
            return "Space";
        case Key::Escape:
            return "Escape";
        case Key::Mouse0:
            return "Mouse0";
        // Stands for Mouse1, so a key added to the enum needs a case of its own or it would take
        // this name.
        default:
            return "Mouse1";
    }
}

std::span<const std::string_view> EnumNames<Key>::List() {
    // The views below point into these strings, so the strings must be static too and be built
    // first. Each name's index is its key's value.
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> out;
        for (int k = 0; k < kKeyCount; ++k)
            out[static_cast<std::size_t>(k)] = KeyName(static_cast<Key>(k));
        return out;
    }();
    static const std::array<std::string_view, kKeyCount> views = [] {
        std::array<std::string_view, kKeyCount> out;
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = names[k];
        return out;
    }();
    return views;
}

}  // namespace platform
