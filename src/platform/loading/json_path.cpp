/*
 * Turns the parts of a JsonPath into text for error messages.
 */
#include "platform/loading/json_path.h"

namespace platform {

std::string JsonPath::ToString() const {
    std::string out;
    for (const auto& part : parts_) {
        if (const auto* key = std::get_if<std::string>(&part)) {
            // No dot leads the path: key a, index 0, key b give a[0].b.
            if (!out.empty()) out += '.';
            out += *key;
        } else {
            out += '[' + std::to_string(std::get<std::size_t>(part)) + ']';
        }
    }
    return out;
}

}  // namespace platform
