#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/calendar.h"
#include "platform/input/key.h"
#include "platform/math.h"

namespace app {

/// One line of an input script: `<time> <command> <arguments>`.
struct ScriptCommand {
    enum class Kind {
        Key,                  // key <K> down|up
        Pointer,              // pointer <x> <y>
        TouchBegin,           // touch <slot> begin <x> <y>
        TouchMove,            // touch <slot> move <x> <y>
        TouchEnd,             // touch <slot> end
        Move,                 // move <x> <z>
        Jump,                 // jump
        Teleport,             // teleport <object path> <x> <y> <z>
        Call,                 // call <object path> <Component> <Method> [arg]
        Click,                // click <object path>
        AdsLoaded,            // ads loaded <type> <true/false>
        AdsRewardedFinished,  // ads rewarded-finished <true/false>
        Date,                 // date <YYYY-MM-DD>
        Dump,                 // dump
        Quit,                 // quit
    };
    /// The argument of a call, as written: a number, true/false or a quoted string.
    using Argument = std::variant<std::monostate, int, float, bool, std::string>;

    double time = 0;
    int line = 0;
    Kind kind = Kind::Quit;
    platform::Key key = platform::Key::A;
    bool flag = false;      // key down; ads loaded / watched
    int number = 0;         // touch slot; ad type
    platform::Vec3 values;  // pointer and touch x y; move x z (as x y); teleport x y z
    std::string path;       // object path
    std::string component;
    std::string method;
    Argument argument;
    platform::Date date;
};

/// A parsed input script, its commands in time order (lines of one time in file order).
struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
    bool HasQuit() const;
};

/// Parses script text; `file` names it in errors. Component and method names of `call` are
/// checked against the registry. Throws LoadError naming the file and the line.
Script ParseScript(const std::string& text, const std::string& file);
Script ReadScript(const std::filesystem::path& file);

}  // namespace app
