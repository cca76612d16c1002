#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Where the runner finds what it brings along.
struct RunnerPaths {
    std::filesystem::path demoGame;  // the game run when no folder is given
};

/// The exit status when the preferences could not be saved at the end of the run.
inline constexpr int kExitSaveFailed = 3;

/// Runs the game as the `game` command does: `args` without the program name; the transcript
/// goes to `out`, a message for bad input or a bad command line to `err`. Returns the exit
/// status: 0 after a normal run, 2 for a command line or game data that does not fit,
/// kExitSaveFailed when the last preferences could not be saved.
int RunGame(const std::vector<std::string>& args, const RunnerPaths& paths, std::ostream& out,
            std::ostream& err);

/// A text as one printed line: newline, carriage return and tab as \n, \r and \t, other
/// control characters as \xNN; everything else as it is.
std::string EscapeLine(std::string_view text);

/// The persistent data folder used when none is given: $XDG_DATA_HOME/<game> or
/// ~/.local/share/<game>; empty when neither variable is set.
std::filesystem::path DefaultDataDir(const std::string& gameName);

}  // namespace app
