/*
 * Turns the argument list into Options in one pass from left to right, throwing UsageError at the
 * first thing that does not fit. A value may follow '=' or be the next argument, which the lambdas
 * value() and noValue() settle for the options that use them. A repeated option overwrites the
 * earlier one, but a second game folder is refused.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {

const char* const kUsage =
    "usage: game [GAME_DIR] [--script FILE] [--seconds S] [--frame-time DT] [--fixed-time DT]\n"
    "            [--data-dir DIR] [--seed N] [--date YYYY-MM-DD] [--trace] [--dump-state]\n";

namespace {

// from_chars stops at the first character it cannot use, so `res.ptr` must reach the end: "5s"
// reads as 5 and is still refused. It also accepts "inf" and "nan"; the isfinite test is needed
// because nan would slip past `v <= 0`.
double PositiveSeconds(const std::string& flag, const std::string& text) {
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v) ||
        v <= 0)
        throw UsageError(flag + " needs a positive number of seconds, not '" + text + "'");
    return v;
}

// Beyond these a run either never ends or has no time in it: a frame of 1e-30 s never
// reaches the end of a script, and one of 1e30 s would want that many physics steps.
constexpr double kShortestStep = 1e-4;
constexpr double kLongestStep = 10.0;

// Both bounds are allowed: 0.0001 and 10 pass, 0.00005 does not. --seconds skips this range check.
double StepSeconds(const std::string& flag, const std::string& text) {
    double v = PositiveSeconds(flag, text);
    if (v < kShortestStep || v > kLongestStep)
        throw UsageError(flag + " is out of range: '" + text + "' (give 0.0001 to 10 seconds)");
    return v;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            // Only the first '=' splits, so `--data-dir=a=b` gives the value `a=b`. `--script=`
            // gives an empty value, not a missing one.
            std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // Moves the loop's own `i` past the value, so call it once per option. The next argument
        // is taken whatever it looks like: `--script --trace` names a script called `--trace`.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        auto noValue = [&] {
            if (inlineValue) throw UsageError(arg + " takes no value");
        };
        if (arg == "--script") {
            o.script = value();
        } else if (arg == "--seconds") {
            o.seconds = PositiveSeconds(arg, value());
        } else if (arg == "--frame-time") {
            o.frameTime = StepSeconds(arg, value());
        } else if (arg == "--fixed-time") {
            o.fixedTime = StepSeconds(arg, value());
        } else if (arg == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir->empty()) throw UsageError("--data-dir needs a folder");
        } else if (arg == "--seed") {
            std::string text = value();
            std::uint32_t seed = 0;
            // Reading into an unsigned 32-bit number refuses "-1" for its sign and 4294967296 as
            // out of range.
            auto res = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (res.ec != std::errc() || res.ptr != text.data() + text.size())
                throw UsageError("--seed needs a whole number from 0 to 4294967295, not '" + text +
                                 "'");
            o.seed = seed;
        } else if (arg == "--date") {
            std::string text = value();
            o.date = platform::Date::Parse(text);
            if (!o.date)
                throw UsageError("--date needs a real day as YYYY-MM-DD, not '" + text + "'");
        } else if (arg == "--trace") {
            noValue();
            o.trace = true;
        } else if (arg == "--dump-state") {
            noValue();
            o.dumpState = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still throws.
            o.help = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option '" + arg + "'");
        } else {
            // A lone "-" also arrives here and counts as a folder name.
            if (o.gameDir) throw UsageError("only one game folder can be given");
            o.gameDir = arg;
        }
    }
    return o;
}

}  // namespace app
