/*
 * Checks the script parser from both sides: one long script that uses the commands in their valid
 * forms, and a table of single bad lines that must each be refused. Parsing needs no engine or
 * game folder, as the text and the file name used in messages are passed in directly. Parsed
 * commands come back sorted by time with their source line kept, and a bad line throws a
 * LoadError.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "platform/loading/load_error.h"

using app::ParseScript;
using app::ScriptCommand;
using Kind = ScriptCommand::Kind;

namespace {

// The quit is written first but timed last, so the sort has to move it. Commands with equal times
// must keep their file order: Space down and Mouse1 up are both at 0 and are expected as c[0] and
// c[1].
TEST(Script, ReadsEveryCommandInTimeOrder) {
    const auto script = ParseScript(R"(# a comment line

2.5 quit
0   key Space down   # trailing comment
0   key Mouse1 up
0.1 pointer 100 200.5
0.2 touch 1 begin 3 4
0.2 touch 1 move 5 6
0.3 touch 1 end
1 move -1 0.5
1 jump
1 teleport "Coin (1)/Spark" 1 -2 3.5
1 call Player Health ApplyDamage 1000
1 call Menu SceneController ChangeScene "Level # 2"
1 call Menu SceneController RestartScene
1 click Canvas/Play
1 ads loaded 128 true
1 ads rewarded-finished false
1 date 2024-02-29
2 dump
)",
                                    "s.txt");
    const auto& c = script.commands;
    ASSERT_EQ(c.size(), 18u);
    EXPECT_EQ(c[0].kind, Kind::Key);
    EXPECT_EQ(c[0].key, platform::Key::Space);
    EXPECT_TRUE(c[0].flag);
    EXPECT_EQ(c[0].line, 4);
    EXPECT_FALSE(c[1].flag);
    EXPECT_EQ(c[2].values.y, 200.5f);
    EXPECT_EQ(c[3].kind, Kind::TouchBegin);
    EXPECT_EQ(c[3].number, 1);
    EXPECT_EQ(c[5].kind, Kind::TouchEnd);
    EXPECT_EQ(c[6].values.x, -1.0f);
    EXPECT_EQ(c[8].path, "Coin (1)/Spark");
    EXPECT_EQ(c[8].values.z, 3.5f);
    // The number stays an int in the variant although ApplyDamage takes a float; std::get throws
    // if another alternative is held.
    EXPECT_EQ(std::get<int>(c[9].argument), 1000);
    // A # inside quotes belongs to the string and starts no comment.
    EXPECT_EQ(std::get<std::string>(c[10].argument), "Level # 2");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c[11].argument));
    EXPECT_EQ(c[13].kind, Kind::AdsLoaded);
    EXPECT_EQ(c[13].number, 128);
    // 2024 is a leap year, so this day exists; the DateNotReal case below uses the same day in
    // 2023.
    EXPECT_EQ(c[15].date, (platform::Date{2024, 2, 29}));
    EXPECT_EQ(c[16].kind, Kind::Dump);
    EXPECT_EQ(c[17].kind, Kind::Quit);  // 2.5 sorts after 2
    EXPECT_TRUE(script.HasQuit());
}

struct BadLine {
    // Becomes the test's name suffix, so it must be unique in the table and use only letters and
    // digits.
    const char* name;
    const char* text;
    const char* expected;  // place and reason in the message
};

class BadScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScript, NamesTheFileAndLine) {
    try {
        ParseScript(std::string("0 jump\n# fine so far\n") + GetParam().text + "\n", "in.txt");
        FAIL() << "parsed";
    } catch (const platform::LoadError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("in.txt: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
}

// The 1e39 cases are valid as a double but exceed the largest float, about 3.4e38, and must be
// refused rather than become infinity. The call cases separate a malformed argument (a bare word)
// from a well-formed one of the wrong kind (a quoted string for a float).
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScript,
    ::testing::Values(
        BadLine{"NoTime", "jump", "line 3: the time must be a number"},
        BadLine{"NegativeTime", "-1 jump", "line 3: the time can't be negative"},
        BadLine{"NoCommand", "1", "line 3: a time needs a command"},
        BadLine{"UnknownCommand", "1 fly", "line 3: unknown command 'fly'"},
        BadLine{"UnknownKey", "1 key Enter down", "line 3: unknown key 'Enter'"},
        BadLine{"KeyWithoutDirection", "1 key A", "line 3: usage: key"},
        BadLine{"PointerNotNumber", "1 pointer x 2", "line 3: x must be a number"},
        BadLine{"PointerBeyondAFloat", "1 pointer 1e39 2", "line 3: x must be a number"},
        BadLine{"TouchBeyondAFloat", "1 touch 0 begin 1 -1e39", "line 3: y must be a number"},
        BadLine{"TeleportBeyondAFloat", "1 teleport Player 0 1e39 0", "line 3: y must be a number"},
        BadLine{"CallFloatBeyondAFloat", "1 call P Health ApplyDamage 1e39",
                "line 3: the argument '1e39'"},
        BadLine{"TouchBadSlot", "1 touch -1 end", "line 3: a touch slot"},
        BadLine{"TouchBadPhase", "1 touch 0 lift", "line 3: usage: touch"},
        BadLine{"MoveOutOfRange", "1 move 2 0", "line 3: move takes x and z between -1 and 1"},
        BadLine{"JumpWithArgument", "1 jump high", "line 3: usage: jump"},
        BadLine{"TeleportShort", "1 teleport Player 1 2", "line 3: usage: teleport"},
        BadLine{"CallUnknownComponent", "1 call P Nope Run",
                "line 3: there is no component type 'Nope'"},
        BadLine{"CallUnknownMethod", "1 call P Health Heal",
                "line 3: Health has no entry point 'Heal'"},
        BadLine{"CallMissingArgument", "1 call P Health ApplyDamage",
                "line 3: Health.ApplyDamage needs an argument of kind float"},
        BadLine{"CallWrongArgument", "1 call P Health ApplyDamage \"much\"",
                "line 3: Health.ApplyDamage needs an argument of kind float"},
        BadLine{"CallUnquotedWord", "1 call P SceneController ChangeScene Level",
                "line 3: the argument 'Level' is neither"},
        BadLine{"CallExtraArgument", "1 call P SceneController RestartScene 1",
                "line 3: SceneController.RestartScene takes no argument"},
        BadLine{"UnclosedQuote", "1 click \"Canvas/Play", "line 3: a quoted string is not closed"},
        BadLine{"AdsBadFlag", "1 ads loaded 3 yes", "line 3: expected true or false"},
        BadLine{"AdsUnknown", "1 ads show 3", "line 3: usage: ads"},
        BadLine{"DateNotReal", "1 date 2023-02-29", "line 3: expected a real day"},
        BadLine{"QuitWithArgument", "1 quit now", "line 3: usage: quit"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return std::string(p.param.name); });

}  // namespace
