/*
 * Runs one session from command line to exit code: parse, load game and script, set up the engine,
 * step frames until the script quits or time is up, then finish saving the preferences. Bad
 * arguments, unloadable data or the lack of a data folder end it before the first frame with code
 * 2 and a message on `err`. Log and state lines go to `out`. The log sink and the player's
 * callback hold references to locals and parameters of RunGame, so they must not be used after it
 * returns.
 */
#include "app/runner.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <ostream>

#include "app/options.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/state_dump.h"
#include "platform/calendar.h"
#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/loading/load_error.h"
#include "platform/services.h"

namespace app {
namespace {

platform::Date Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Escaping the text keeps each entry on one line, whatever it contains.
void Print(std::ostream& out, const platform::LogEntry& e) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", e.time);
    out << time << ' ' << platform::LevelName(e.level) << ' ' << EscapeLine(e.text) << '\n';
}

}  // namespace

std::string EscapeLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass the `< 0x20`
        // test; the cast lets UTF-8 text through unchanged.
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            // Room for four characters and the terminator: byte 0x1b becomes `\x1b`.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

// A variable set to an empty string counts as unset. With neither usable the path is empty, which
// RunGame refuses unless --data-dir was given.
std::filesystem::path DefaultDataDir(const std::string& gameName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / gameName;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / gameName;
    return {};
}

int RunGame(const std::vector<std::string>& args, const RunnerPaths& paths, std::ostream& out,
            std::ostream& err) {
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& e) {
        err << "game: " << e.what() << '\n' << kUsage;
        return 2;
    }
    if (options.help) {
        out << kUsage;
        return 0;
    }

    std::filesystem::path gameDir =
        options.gameDir ? std::filesystem::path(*options.gameDir) : paths.demoGame;
    // The demo's script is the default only when no folder is named; a named game without --script
    // runs unscripted.
    std::optional<std::filesystem::path> scriptFile;
    if (options.script)
        scriptFile = *options.script;
    else if (!options.gameDir)
        scriptFile = paths.demoGame / "scripts" / "demo.txt";

    std::shared_ptr<platform::GameData> data;
    Script script;
    try {
        data = platform::GameData::Load(gameDir);
        if (scriptFile) script = ReadScript(*scriptFile);
    } catch (const platform::LoadError& e) {
        err << "game: " << EscapeLine(e.what()) << '\n';
        return 2;
    }
    // Has to wait for the game data, since the default folder is named after the game.
    std::filesystem::path dataDir = options.dataDir ? std::filesystem::path(*options.dataDir)
                                                    : DefaultDataDir(data->Info().name);
    if (dataDir.empty()) {
        err << "game: no folder for the game's data: give --data-dir, or set XDG_DATA_HOME or "
               "HOME\n";
        return 2;
    }

    platform::Engine engine;
    try {
        data->Check(engine);
    } catch (const platform::LoadError& e) {
        err << "game: " << EscapeLine(e.what()) << '\n';
        return 2;
    }
    data->AddScenesTo(engine);

    platform::Log& log = engine.GetLog();
    log.SetKeep(false);
    log.SetSink([&out](const platform::LogEntry& e) { Print(out, e); });
    log.SetTracing(options.trace);
    engine.GetTime().SetFrameTime(options.frameTime);
    engine.GetTime().SetPhysicsStepTime(options.fixedTime);
    if (options.seed) engine.GetRandom().Seed(*options.seed);

    const bool scripted = scriptFile.has_value();
    // Must be asked before `script` is moved into the player below.
    const bool quits = script.HasQuit();
    platform::ServiceSettings services;
    services.screenWidth = data->Info().screenWidth;
    services.screenHeight = data->Info().screenHeight;
    services.today = options.date ? *options.date : Today();
    services.adsAppKey = data->Info().adsAppKey;
    services.dataFolder = dataDir;
    platform::InstallStandardServices(engine, services);
    // The player gets a bare pointer to the game data; `data` is declared before `engine`, so it
    // outlives the engine that owns the player.
    ScriptPlayer& player = engine.AddExtension(std::make_unique<ScriptPlayer>(
        std::move(script), [&] { out << StateLine(engine, dataDir) << '\n'; }, data.get()));

    // Opened before the first Step(), so the stored preferences are in place before any frame
    // runs.
    engine.Prefs().Open(dataDir);
    engine.RequestLoad(0);

    // --seconds wins even over a script that quits. Without it, such a script runs with no limit,
    // and other sessions get 60 seconds.
    const double limit = options.seconds     ? *options.seconds
                         : scripted && quits ? std::numeric_limits<double>::infinity()
                                             : 60.0;
    const double frame = static_cast<double>(engine.GetTime().FrameTime());
    while (true) {
        // Stepping comes before both tests, so even a tiny limit gives one frame.
        engine.Step();
        if (player.QuitRequested()) break;
        // Tests where the next frame would start: with 0.5 s frames and a limit of 2 s, the loop
        // ends once SinceStart() reads 1.5.
        if (StartsAtOrAfter(engine.GetTime().SinceStart() + frame, limit)) break;
    }
    // A failed write of the last frame would otherwise be lost without a word.
    const bool saved = engine.Prefs().Finish();
    if (!saved)
        log.Note("runner", "the preferences could not be saved to '" +
                               engine.Prefs().FilePath().string() + "' at exit");
    // The session ends here: removing the last scene as the engine closes is not part of it.
    log.SetSink(nullptr);
    log.SetTracing(false);
    // Written straight to `out`, since the log's sink is already gone, and while the engine still
    // exists.
    if (options.dumpState) out << StateLine(engine, dataDir) << '\n';
    out.flush();
    // A failed save shows in the exit code even when the session itself ended normally.
    return saved ? 0 : kExitSaveFailed;
}

}  // namespace app
