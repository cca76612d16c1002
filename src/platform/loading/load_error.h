#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// Game data that cannot be read or does not fit the format. The message names the file and
/// the place in it: "<file>: <where>: <what>".
class LoadError : public std::runtime_error {
  public:
    LoadError(const std::string& file, const std::string& where, const std::string& what)
        : std::runtime_error(Compose(file, where, what)) {}

  private:
    static std::string Compose(const std::string& file, const std::string& where,
                               const std::string& what) {
        std::string out = file;
        if (!where.empty()) out += ": " + where;
        return out + ": " + what;
    }
};

}  // namespace platform
