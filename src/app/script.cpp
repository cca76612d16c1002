/*
 * Turns the text of an input script into a time-ordered list of commands, or throws a LoadError
 * that names the file and the line. ReadScript loads the bytes and hands them to ParseScript,
 * which makes a fresh LineParser per line; Split cuts the line into tokens and Parse builds one
 * ScriptCommand from them. Number formats, argument counts and the names used by calls are settled
 * here, while object paths and asset names are left until the command is played. Sorting comes
 * last, so the first error reported is the first one in file order.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/loading/json_file.h"
#include "platform/loading/load_error.h"
#include "platform/registration.h"

namespace app {
namespace {

using platform::LoadError;
using Kind = ScriptCommand::Kind;

// The quoted flag outlives the quotes themselves, so "5" and 5 stay apart: the number and bool
// readers refuse a quoted token, and CallArgument takes it as a string.
struct Token {
    std::string text;
    bool quoted = false;
};

// Lives for a single line and keeps the file name by reference, so the string passed in must
// outlive the parser.
class LineParser {
  public:
    LineParser(const std::string& file, int line) : file_(file), line_(line) {}

    // Being noreturn, it lets the checks below read as plain guards: code after a failed check is
    // not reached, and Bool and CallArgument can end in it without a return value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw LoadError(file_, "line " + std::to_string(line_), what);
    }

    // For example, 1.5 click "Level 1/Door" # open gives three tokens: 1.5, click and the quoted
    // Level 1/Door. A blank line or one with just a comment gives an empty list, which ParseScript
    // skips.
    std::vector<Token> Split(const std::string& text) const {
        std::vector<Token> out;
        std::size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            // The carriage return counts as a blank because getline removes just the newline, so a
            // file with CRLF line ends would otherwise carry it into the last word.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            // The bare-word loop below stops at # too, so a comment may follow a word without a
            // space. A path that contains # or a blank has to be quoted.
            if (c == '#') break;
            Token t;
            if (c == '"') {
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    char q = text[i++];
                    if (q == '"') {
                        closed = true;
                        break;
                    }
                    if (q == '\\' && i < text.size()) q = text[i++];
                    t.text += q;
                }
                if (!closed) Fail("a quoted string is not closed");
            } else {
                // Takes at least one character, since c is none of the stop characters here; an
                // empty token can therefore come only from "". A quote inside a word is an
                // ordinary character.
                while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
                       text[i] != '#')
                    t.text += text[i++];
            }
            out.push_back(std::move(t));
        }
        return out;
    }

    // The whole token has to be consumed, so 1.5s fails although its start is a number. from_chars
    // accepts the words inf and nan, which is why isfinite is tested as well. It takes no leading
    // plus sign and does not depend on the locale.
    double Number(const Token& t, const char* what) const {
        double v = 0;
        const char* end = t.text.data() + t.text.size();
        auto res = std::from_chars(t.text.data(), end, v);
        if (t.quoted || res.ec != std::errc() || res.ptr != end || !std::isfinite(v))
            Fail(std::string(what) + " must be a number, not '" + platform::Excerpt(t.text) + "'");
        return v;
    }

    /// A number the game keeps as a float: one beyond a float's range would turn infinite.
    float FloatNumber(const Token& t, const char* what) const {
        double v = Number(t, what);
        // Tested on the double before the cast, because converting a value outside a float's range
        // is undefined: 3e38 passes, 1e39 fails.
        if (std::fabs(v) > std::numeric_limits<float>::max())
            Fail(std::string(what) + " must be a number within a float's range, not '" +
                 platform::Excerpt(t.text) + "'");
        return static_cast<float>(v);
    }

    // Parsing stops at a decimal point, so 1.0 is refused because text is left over; a value
    // beyond an int's range is refused through the error code.
    int Integer(const Token& t, const char* what) const {
        int v = 0;
        const char* end = t.text.data() + t.text.size();
        auto res = std::from_chars(t.text.data(), end, v);
        if (t.quoted || res.ec != std::errc() || res.ptr != end)
            Fail(std::string(what) + " must be a whole number, not '" + t.text + "'");
        return v;
    }

    bool Bool(const Token& t) const {
        if (!t.quoted && t.text == "true") return true;
        if (!t.quoted && t.text == "false") return false;
        Fail("expected true or false, not '" + t.text + "'");
    }

    // The count leaves out the time and the command word but includes sub-words: touch 0 begin 10
    // 20 has four arguments.
    void Count(const std::vector<Token>& args, std::size_t min, std::size_t max,
               const char* usage) const {
        if (args.size() < min || args.size() > max) Fail(std::string("usage: ") + usage);
    }

    // The order of the attempts decides the type. Quoted text is taken first, so "true" and "7"
    // stay strings; the integer is tried before the float, so 3 becomes an int and 3.0 a float.
    // 3000000000 does not fit an int and falls through to a float. Infinity and NaN fail the range
    // comparison and end in the error.
    ScriptCommand::Argument CallArgument(const Token& t) const {
        if (t.quoted) return t.text;
        if (t.text == "true") return true;
        if (t.text == "false") return false;
        const char* end = t.text.data() + t.text.size();
        int i = 0;
        auto ri = std::from_chars(t.text.data(), end, i);
        if (ri.ec == std::errc() && ri.ptr == end) return i;
        double d = 0;
        auto rd = std::from_chars(t.text.data(), end, d);
        if (rd.ec == std::errc() && rd.ptr == end &&
            std::fabs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
        Fail("the argument '" + t.text +
             "' is neither an integer, a number, true/false nor a quoted string");
    }

    // Runs while the script is read, so a misspelt component or method stops the script from
    // loading instead of surfacing when the call falls due. The later lookup in ScriptPlayer::Call
    // relies on the same registry names.
    void CheckCall(const ScriptCommand& c) const {
        const platform::TypeInfo* info = platform::Registry::Global().Find(c.component);
        if (info == nullptr || info->isAsset)
            Fail("there is no component type '" + c.component + "'");
        const platform::MethodInfo* m = info->FindMethod(c.method);
        if (m == nullptr) Fail(c.component + " has no entry point '" + c.method + "'");
        const std::string name = c.component + "." + c.method;
        const auto& a = c.argument;
        const bool none = std::holds_alternative<std::monostate>(a);
        const std::string wanted =
            std::string("an argument of kind ") + platform::ArgKindName(m->arg);
        bool fits = true;
        switch (m->arg) {
            // Returns at once because the checks after the switch are meant for methods that take
            // something.
            case platform::ArgKind::None:
                if (!none) Fail(name + " takes no argument");
                return;
            case platform::ArgKind::Int:
                fits = std::holds_alternative<int>(a);
                break;
            case platform::ArgKind::Float:
                // A whole number is accepted for a float parameter, so 3 need not be written as
                // 3.0; it stays an int in the command.
                fits = std::holds_alternative<int>(a) || std::holds_alternative<float>(a);
                break;
            case platform::ArgKind::Bool:
                fits = std::holds_alternative<bool>(a);
                break;
            // Objects and assets are named by a quoted string here; the player looks them up when
            // the call is played.
            case platform::ArgKind::String:
            case platform::ArgKind::Object:
            case platform::ArgKind::Asset:
                fits = std::holds_alternative<std::string>(a);
                break;
        }
        // A missing argument leaves fits false for these kinds, so it is judged apart: it passes
        // when the method marks its argument optional, whereas a given argument of the wrong kind
        // fails either way.
        if (none && !m->argOptional) Fail(name + " needs " + wanted);
        if (!none && !fits) Fail(name + " needs " + wanted);
    }

    // Needs at least one token, which ParseScript ensures by skipping empty lines. Fields that the
    // command does not use keep their defaults.
    ScriptCommand Parse(const std::vector<Token>& tokens) const {
        ScriptCommand c;
        c.line = line_;
        c.time = Number(tokens[0], "the time");
        if (c.time < 0) Fail("the time can't be negative");
        if (tokens.size() < 2) Fail("a time needs a command after it");
        const std::string& name = tokens[1].text;
        // The size check above makes this offset valid; with exactly two tokens the argument list
        // is empty.
        std::vector<Token> args(tokens.begin() + 2, tokens.end());
        if (name == "key") {
            Count(args, 2, 2, "key <K> down|up");
            auto key = platform::KeyFromName(args[0].text);
            if (!key)
                Fail("unknown key '" + args[0].text +
                     "' (A..Z, 0..9, Space, Escape, Mouse0, Mouse1)");
            if (args[1].text != "down" && args[1].text != "up") Fail("usage: key <K> down|up");
            c.kind = Kind::Key;
            c.key = *key;
            c.flag = args[1].text == "down";
        } else if (name == "pointer") {
            Count(args, 2, 2, "pointer <x> <y>");
            c.kind = Kind::Pointer;
            c.values = {FloatNumber(args[0], "x"), FloatNumber(args[1], "y"), 0};
        } else if (name == "touch") {
            // The exact count depends on the sub-word, so this first check just makes args[0] and
            // args[1] readable; the branches below then count strictly.
            if (args.size() < 2) Fail("usage: touch <slot> begin <x> <y> | move <x> <y> | end");
            c.number = Integer(args[0], "the touch slot");
            if (c.number < 0 || c.number > 9) Fail("a touch slot lies between 0 and 9");
            const std::string& what = args[1].text;
            if (what == "end") {
                Count(args, 2, 2, "touch <slot> end");
                c.kind = Kind::TouchEnd;
            } else if (what == "begin" || what == "move") {
                Count(args, 4, 4, "touch <slot> begin|move <x> <y>");
                c.kind = what == "begin" ? Kind::TouchBegin : Kind::TouchMove;
                c.values = {FloatNumber(args[2], "x"), FloatNumber(args[3], "y"), 0};
            } else {
                Fail("usage: touch <slot> begin <x> <y> | move <x> <y> | end");
            }
        } else if (name == "move") {
            Count(args, 2, 2, "move <x> <z>");
            double x = Number(args[0], "x"), z = Number(args[1], "z");
            // The limits are inclusive and apply to each axis by itself, so move 1 1 is accepted.
            // The z value goes into the second slot of values, from which the player builds its
            // Vec2.
            if (std::fabs(x) > 1 || std::fabs(z) > 1) Fail("move takes x and z between -1 and 1");
            c.kind = Kind::Move;
            c.values = {static_cast<float>(x), static_cast<float>(z), 0};
        } else if (name == "jump") {
            Count(args, 0, 0, "jump");
            c.kind = Kind::Jump;
        } else if (name == "teleport") {
            Count(args, 4, 4, "teleport <object path> <x> <y> <z>");
            c.kind = Kind::Teleport;
            c.path = args[0].text;
            c.values = {FloatNumber(args[1], "x"), FloatNumber(args[2], "y"),
                        FloatNumber(args[3], "z")};
        } else if (name == "call") {
            Count(args, 3, 4, "call <object path> <Component> <Method> [arg]");
            c.kind = Kind::Call;
            c.path = args[0].text;
            c.component = args[1].text;
            c.method = args[2].text;
            // With three arguments the variant stays at monostate, which CheckCall reads as no
            // argument given.
            if (args.size() == 4) c.argument = CallArgument(args[3]);
            CheckCall(c);
        } else if (name == "click") {
            Count(args, 1, 1, "click <object path>");
            c.kind = Kind::Click;
            c.path = args[0].text;
        } else if (name == "ads") {
            // The empty test has to come first, as a bare ads line has no args[0]; it falls
            // through to the usage message.
            if (!args.empty() && args[0].text == "loaded") {
                Count(args, 3, 3, "ads loaded <type> <true/false>");
                c.kind = Kind::AdsLoaded;
                c.number = Integer(args[1], "the ad type");
                c.flag = Bool(args[2]);
            } else if (!args.empty() && args[0].text == "rewarded-finished") {
                Count(args, 2, 2, "ads rewarded-finished <true/false>");
                c.kind = Kind::AdsRewardedFinished;
                c.flag = Bool(args[1]);
            } else {
                Fail("usage: ads loaded <type> <true/false> | ads rewarded-finished <true/false>");
            }
        } else if (name == "date") {
            Count(args, 1, 1, "date <YYYY-MM-DD>");
            auto d = platform::Date::Parse(args[0].text);
            if (!d) Fail("expected a real day as YYYY-MM-DD, not '" + args[0].text + "'");
            c.kind = Kind::Date;
            c.date = *d;
        } else if (name == "dump") {
            Count(args, 0, 0, "dump");
            c.kind = Kind::Dump;
        } else if (name == "quit") {
            Count(args, 0, 0, "quit");
            c.kind = Kind::Quit;
        } else {
            Fail("unknown command '" + name + "'");
        }
        return c;
    }

  private:
    const std::string& file_;
    int line_;
};

}  // namespace

// Looks at the kind alone, whatever the time of the command; an empty script gives false.
bool Script::HasQuit() const {
    return std::any_of(commands.begin(), commands.end(),
                       [](const ScriptCommand& c) { return c.kind == Kind::Quit; });
}

Script ParseScript(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before empty lines are skipped, so the number in a message matches the line as
        // an editor shows it, starting at 1.
        ++number;
        LineParser parser(file, number);
        std::vector<Token> tokens = parser.Split(line);
        if (tokens.empty()) continue;
        script.commands.push_back(parser.Parse(tokens));
    }
    // Compares nothing but the time. Commands of equal time therefore count as already in order,
    // and the stable sort keeps them as written: a key down and its key up at time 2 must not
    // change places.
    auto earlier = [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; };
    // Scripts are nearly always written in time order; a long one need not pay for a sort.
    if (!std::is_sorted(script.commands.begin(), script.commands.end(), earlier))
        std::stable_sort(script.commands.begin(), script.commands.end(), earlier);
    return script;
}

Script ReadScript(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // A failure to look at the path is reported with the system's own text; otherwise the
        // message tells an existing path that is not a regular file, such as a folder, from a
        // missing one.
        if (platform::CannotBeRead(ec))
            throw LoadError(file.string(), "", "cannot be read: " + ec.message());
        throw LoadError(file.string(), "",
                        std::filesystem::exists(file, ec)
                            ? "cannot be read: it is not a file"
                            : "cannot be read: there is no such file");
    }
    // Binary mode hands the bytes on unchanged; Split copes with the carriage returns. An empty
    // file yields a script without commands.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw LoadError(file.string(), "", "cannot be read: it could not be opened");
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), file.string());
}

}  // namespace app
