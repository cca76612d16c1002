#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/calendar.h"

namespace app {

/// A command line that does not fit; the message says what is wrong.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The runner's command line:
/// game [GAME_DIR] [--script FILE] [--seconds S] [--frame-time DT] [--fixed-time DT]
///      [--data-dir DIR] [--seed N] [--date YYYY-MM-DD] [--trace] [--dump-state]
struct Options {
    std::optional<std::string> gameDir;
    std::optional<std::string> script;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    double fixedTime = 0.02;
    std::optional<std::string> dataDir;
    std::optional<std::uint32_t> seed;
    std::optional<platform::Date> date;
    bool trace = false;
    bool dumpState = false;
    bool help = false;
};

/// `args` without the program name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace app
