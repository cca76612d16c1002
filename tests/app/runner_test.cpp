/*
 * Starts the runner with many command lines and checks what can be seen from outside: exit status,
 * printed lines, the JSON state and what is saved. Most tests write a tiny game and a script into
 * temporary folders first; ScriptedRun shares one such game, and BadRunTest goes through a table
 * of bad input. Every run gets a data folder of its test's own, so runs share saved data only
 * where one test starts two on the same folder to see what was kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Object;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::StateOf;

TEST(Runner, BareRunPlaysTheDemoTheSameEveryTime) {
    // Two folders, so that the second run does not start from what the first one saved.
    testing_support::TempFolder a, b;
    RunResult first = RunGame({"--data-dir", a.Path().string(), "--trace"});
    RunResult second = RunGame({"--data-dir", b.Path().string(), "--trace"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.err.empty()) << first.err;
    EXPECT_EQ(first.out, second.out);
    // The demo's death restarts the level after the listener's delay.
    EXPECT_NE(first.out.find("5.650 TRACE event LevelFlow PlayerDeathListener.OnDeath"),
              std::string::npos)
        << first.out;
    // The death comes at 5.650; two seconds later is 7.650, and the load lands one frame of 1/60 s
    // after that, at 7.667.
    EXPECT_NE(first.out.find("7.667 TRACE scene load Level 1"), std::string::npos) << first.out;
}

TEST(Runner, DumpStateEndsTheRunWithPrefsSaveSceneAndObjects) {
    testing_support::TempFolder data, files;
    // Both files are in place before the start, as if an earlier run had left them. The dump must
    // show these very values, which shows that they were read and not replaced by defaults.
    data.Write("prefs.json", R"({"Money": 12, "Timer": 61.5})");
    data.Write("save.json", R"({"AdsDisabled": true})");
    // Into the level and out before the player has moved: nothing the run saves is touched.
    std::string script = files.Write("s.txt", "0.1 click Canvas/PlayButton\n1 quit\n").string();
    RunResult r = RunGame(
        {"--data-dir", data.Path().string(), "--script", script, "--dump-state", "--trace"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = r.Lines();
    ASSERT_FALSE(lines.empty());
    // The state comes last even when --trace fills the output before it.
    nlohmann::json state = StateOf(lines.back());
    // Parsed values are compared, so the order of keys and the spacing in the text play no part.
    EXPECT_EQ(state["prefs"], nlohmann::json::parse(R"({"Money": 12, "Timer": 61.5})"));
    EXPECT_EQ(state["save"], nlohmann::json::parse(R"({"AdsDisabled": true})"));
    EXPECT_EQ(state["scene"], nlohmann::json::parse(R"({"name": "Level", "buildIndex": 1})"));
    const nlohmann::json* text = Object(state, "Canvas/YouDied");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["active"], false);
    EXPECT_EQ((*text)["activeInHierarchy"], false);
    const nlohmann::json* crate = Object(state, "Crate1");
    ASSERT_NE(crate, nullptr);
    // Resting on the floor: the physics may leave it a hair off where it was placed.
    const nlohmann::json& at = (*crate)["position"];
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0].get<double>(), 2.0, 1e-3);
    EXPECT_NEAR(at[1].get<double>(), 0.5, 1e-3);
    EXPECT_NEAR(at[2].get<double>(), 3.0, 1e-3);
}

/// A small game for the script's commands.
class ScriptedRun : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so these folders start empty every time,
    // while several Play calls within one test share them.
    testing_support::TempFolder game, data;

    void SetUp() override {
        // Each command has an effect of its own to look for: the click on Go hides Door, and Poke
        // hides Lamp. Targets use the "id", while the tests look objects up by "name".
        game.WriteAll({{"game.json", R"({"name": "Scripted", "scenes": ["Main"]})"},
                       {"scenes/Main.json", R"({"objects": [
            {"name": "Player", "tag": "Player", "components": [{"type": "Health"}]},
            {"name": "Probe", "components": [{"type": "LoadProbe", "onPoke": [
                {"target": "lamp", "method": "SetActive", "argument": false}]}]},
            {"id": "lamp", "name": "Lamp"},
            {"name": "Canvas", "children": [{"name": "Go", "components": [{"type": "Button",
                "onClick": [{"target": "door", "method": "SetActive", "argument": false}]}]}]},
            {"id": "door", "name": "Door"}
        ]})"}});
    }
    // Writes the script as s.txt in the game's folder, replacing the one from an earlier call, and
    // runs it. Runner messages quote that path. The `extra` arguments follow the fixed ones.
    RunResult Play(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{game.Path().string(), "--data-dir", data.Path().string(),
                                      "--script", game.Write("s.txt", script).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunGame(args);
    }
};

TEST_F(ScriptedRun, CommandsActAtTheFirstFrameFromTheirTime) {
    RunResult r = Play(R"(
0.01 click Canvas/Go
0.2 teleport Player 1 2 3
0.3 call Probe LoadProbe Poke
0.4 call Ghost LoadProbe Mark
0.5 dump
0.6 quit
)",
                       {"--trace"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = r.Lines();
    // No frame starts at 0.01; the first one from there on is at 1/60, printed as 0.017. For 0.3
    // there is a frame exactly, the eighteenth after the start.
    EXPECT_NE(r.out.find("0.017 TRACE event Canvas/Go Button.onClick\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("0.300 TRACE event Probe LoadProbe.onPoke\n"), std::string::npos) << r.out;
    // A command that finds no object leaves a trace line and the script goes on: the dump still
    // comes and the status is 0.
    EXPECT_NE(r.out.find(" TRACE runner " + game.Path().string() +
                         "/s.txt line 5: there is no object 'Ghost'"),
              std::string::npos)
        << r.out;
    ASSERT_FALSE(lines.empty());
    nlohmann::json state = StateOf(lines.back());  // the dump; no --dump-state given
    EXPECT_EQ((*Object(state, "Player"))["position"], nlohmann::json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ((*Object(state, "Door"))["active"], false);
    EXPECT_EQ((*Object(state, "Lamp"))["active"], false);
}

TEST_F(ScriptedRun, SecondsBoundTheRunAndFramesFollowTheFrameTime) {
    RunResult r = Play("0.75 dump\n0.9 dump\n", {"--seconds", "1", "--frame-time", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Frames start at 0, 0.25, 0.5 and 0.75: the second dump is never due.
    EXPECT_EQ(r.Lines().size(), 1u) << r.out;
}

TEST_F(ScriptedRun, LongRunsKeepToTheScriptsTimes) {
    // 0.02 is a hair short as a float: summed over thousands of frames, the clock falls behind.
    RunResult r =
        Play("50 click Ghost\n59.99 click Late\n", {"--seconds", "60", "--frame-time", "0.02"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The click on a missing object serves as a time mark, since its complaint carries the frame's
    // time. 50 s is frame 2500; a clock that had fallen behind would reach the command one frame
    // late.
    EXPECT_NE(r.out.find("50.000 TRACE runner " + game.Path().string() + "/s.txt line 1:"),
              std::string::npos)
        << r.out;
    // The frame at 60 s lies past the end of the run.
    EXPECT_EQ(r.out.find("'Late'"), std::string::npos) << r.out;
}

TEST_F(ScriptedRun, ALastSaveThatFailsIsRetriedThenToldWithItsOwnExitStatus) {
    // A folder, not empty, where the store writes its file first: every save fails.
    data.Write("prefs.json.tmp/keep", "");
    RunResult r = Play("0 call Probe LoadProbe Store 5\n0.1 quit\n");
    // The failed save does not stop the game itself: the script plays to its quit, and the exit
    // status then tells of the loss.
    EXPECT_EQ(r.status, app::kExitSaveFailed) << r.err;
    EXPECT_NE(r.out.find(" WARN The preferences could not be saved"), std::string::npos) << r.out;
    std::vector<std::string> lines = r.Lines();
    ASSERT_FALSE(lines.empty());
    // The store's warning may come earlier; the runner's own report, made after the last attempt,
    // has to be the final line.
    EXPECT_NE(lines.back().find(" TRACE runner the preferences could not be saved to '"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(" ERROR "), std::string::npos) << r.out;

    // With the obstacle gone, the same data folder takes the save and the status returns to 0.
    std::filesystem::remove_all(data.Path() / "prefs.json.tmp");
    RunResult second = Play("0 call Probe LoadProbe Store 6\n0.1 quit\n");
    EXPECT_EQ(second.status, 0) << second.out;
}

TEST(Runner, StateShowsEachComponentWithWhatItShows) {
    testing_support::TempFolder game, data;
    game.WriteAll({{"game.json", R"({"name": "Shown", "scenes": ["Main"]})"},
                   {"assets/Splash.json", R"({"type": "Sprite"})"},
                   {"assets/Jingle.json", R"({"type": "AudioClip", "length": 2})"},
                   {"assets/States.json",
                    R"({"assets": [{"name": "Walk", "type": "ProbeState", "duration": 4}]})"},
                   {"scenes/Main.json", R"({"objects": [
        {"name": "Panel", "components": [
            {"type": "TextLabel", "text": "Coins: 3"},
            {"type": "Image", "sprite": "Splash", "color": [1, 0, 0, 0.5]},
            {"type": "Slider", "minValue": 1, "maxValue": 5, "value": 2},
            {"type": "Button", "interactable": false, "enabled": false}]},
        {"name": "Crate", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "RigidBody", "isKinematic": true},
            {"type": "AudioSource", "clip": "Jingle", "loop": true, "playOnCreate": true},
            {"type": "LoadProbe", "count": 4}]},
        {"name": "Odd\nName", "components": [{"type": "LoadProbe", "label": "two\nlines\u0001"}]}
    ]})"},
                   {"s.txt",
                    "0 call Odd/Name LoadProbe SayLabel\n"
                    "0 call Crate LoadProbe Choose \"Walk\"\n"
                    "0 call Crate LoadProbe Choose \"Nope\"\n"
                    "0 call Crate LoadProbe Choose \"Jingle\"\n"
                    "0.1 quit\n"}});
    RunResult r = RunGame({game.Path().string(), "--data-dir", data.Path().string(), "--script",
                           (game.Path() / "s.txt").string(), "--dump-state"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = r.Lines();
    // Three complaints and the state. The call that chooses "Walk" succeeds and prints nothing, so
    // a fifth line would mean an unexpected complaint. The runner's own TRACE lines appear
    // although --trace is not given.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const std::string script = (game.Path() / "s.txt").string();
    EXPECT_EQ(lines[0], "0.000 TRACE runner " + script + " line 1: there is no object 'Odd/Name'");
    EXPECT_EQ(lines[1], "0.000 TRACE runner " + script + " line 3: there is no asset named 'Nope'");
    // The name exists but belongs to an asset of another type, which gets a different message from
    // a name that is not found.
    EXPECT_EQ(lines[2], "0.000 TRACE runner " + script +
                            " line 4: the asset 'Jingle' is of type AudioClip, not the one "
                            "LoadProbe.Choose takes");
    nlohmann::json state = StateOf(lines.back());
    // 4 is the duration of "Walk"; the two failed choices after it left the value as it was.
    EXPECT_EQ(state["prefs"]["chosen"], 4.0);
    // Whole arrays are compared, so a missing or additional field fails, as does a change in the
    // components' order. The scene's minValue and maxValue appear as min and max.
    EXPECT_EQ((*Object(state, "Panel"))["components"], nlohmann::json::parse(R"([
        {"type": "TextLabel", "enabled": true, "text": "Coins: 3"},
        {"type": "Image", "enabled": true, "sprite": "Splash", "color": [1, 0, 0, 0.5]},
        {"type": "Slider", "enabled": true, "min": 1, "max": 5, "value": 2},
        {"type": "Button", "enabled": false, "interactable": false}])"));
    // The clip lasts 2 s and the run ends at 0.1 s, so it is still playing. The probe was given no
    // clip and shows null.
    EXPECT_EQ((*Object(state, "Crate"))["components"], nlohmann::json::parse(R"([
        {"type": "BoxCollider", "enabled": true, "isTrigger": true},
        {"type": "RigidBody", "enabled": true, "velocity": [0, 0, 0], "isKinematic": true},
        {"type": "AudioSource", "enabled": true, "clip": "Jingle", "isPlaying": true},
        {"type": "LoadProbe", "enabled": true, "count": 4, "clip": null}])"));
    // The line break in the name survives the dump, since JSON escapes it within the one line and
    // parsing brings it back.
    ASSERT_NE(Object(state, "Odd\nName"), nullptr);
}

TEST(Runner, PrintedLinesEscapeControlCharacters) {
    testing_support::TempFolder game, data;
    game.WriteAll({{"game.json", R"({"name": "Odd", "scenes": ["Main"]})"},
                   {"scenes/Main.json", R"({"objects": [
        {"name": "Probe", "components": [{"type": "LoadProbe", "label": "two\nlines\t\u0001end"}]}
    ]})"},
                   {"s.txt", "0 call Probe LoadProbe SayLabel\n0 quit\n"}});
    RunResult r = RunGame({game.Path().string(), "--data-dir", data.Path().string(), "--script",
                           (game.Path() / "s.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Line break and tab get their short escapes and character 1 becomes \x01, so one message
    // stays on one line and reading the output line by line works.
    EXPECT_EQ(r.out, "0.000 INFO two\\nlines\\t\\x01end\n");
}

TEST(Runner, AnEnumValueOutsideItsRangeStopsTheRunNamingFileAndPlace) {
    testing_support::TempFolder game, data;
    game.WriteAll({{"game.json", R"({"name": "Keys", "scenes": ["Main"]})"},
                   {"scenes/Main.json", R"({"objects": [
        {"name": "Probe", "components": [{"type": "LoadProbe", "keys": ["Q", 99]}]}]})"}});
    RunResult r = RunGame({game.Path().string(), "--data-dir", data.Path().string()});
    // The scene is refused while loading, before a frame is played, hence the empty standard
    // output.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Places count from 0: "Q" is keys[0] and is accepted, 99 is keys[1].
    EXPECT_NE(r.err.find("scenes/Main.json: objects[0].components[0].keys[1]: the value 99 is "
                         "out of range"),
              std::string::npos)
        << r.err;
}

TEST_F(ScriptedRun, PreferencesOutliveTheRun) {
    ASSERT_EQ(Play("0 call Probe LoadProbe Store 5\n0.1 quit\n").status, 0);
    // The second script stores nothing, so the 5 can only come from the data folder that both runs
    // use.
    RunResult second = Play("0 quit\n", {"--dump-state"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(StateOf(second.Lines().back())["prefs"], nlohmann::json::parse(R"({"probe": 5})"));
}

// One row of bad input: the arguments, with placeholders for paths known only at run time, and a
// piece of the message they must produce.
struct BadRun {
    const char* name;
    std::vector<std::string> args;  // "{game}" stands for a folder with a broken scene
    const char* expected;           // in the one message on stderr
};

class BadRunTest : public ::testing::TestWithParam<BadRun> {};

TEST_P(BadRunTest, ExitsWithStatusTwoAndOneMessage) {
    testing_support::TempFolder game;
    game.WriteAll(
        {{"game.json", R"({"name": "Bad", "scenes": ["Main"]})"},
         {"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"},
         {"good/game.json", R"({"name": "Good", "scenes": ["Main"]})"},
         {"good/scenes/Main.json", R"({"objects": []})"},
         {"bad.txt", "0 jump\n1 key A sideways\n"}});
    std::vector<std::string> args;
    // Taken by value, because the placeholder is replaced in the text and the parameter itself is
    // const.
    for (std::string a : GetParam().args) {
        for (const char* key : {"{game}", "{good}", "{bad}"}) {
            std::size_t at = a.find(key);
            if (at == std::string::npos) continue;
            // The key is compared as a std::string; two plain char pointers would compare
            // addresses and not text.
            std::string with = key == std::string("{game}")   ? game.Path().string()
                               : key == std::string("{good}") ? (game.Path() / "good").string()
                                                              : (game.Path() / "bad.txt").string();
            // Only the placeholder is replaced, so "{game}/nowhere" keeps its ending and names a
            // folder that does not exist.
            a.replace(at, std::string(key).size(), with);
        }
        args.push_back(a);
    }
    // Added to every row, so that a run which wrongly got past its checks would still not write
    // into the user's own data folder.
    args.push_back("--data-dir");
    args.push_back((game.Path() / "data").string());
    RunResult r = RunGame(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Position 0 means that the text starts with the program's name.
    EXPECT_EQ(r.err.rfind("game: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().expected), std::string::npos) << r.err;
}

// The number rows cover two kinds of limit. 1e-50 is below the smallest float and 1e39 above the
// largest, so neither can be held; 1e-30 and 1e30 fit in a float but are refused as times all the
// same. The date row has a month 13. The last argument makes each row's name part of its test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadRunTest,
    ::testing::Values(
        BadRun{"MissingFolder", {"{game}/nowhere"}, "nowhere: cannot be read"},
        BadRun{"FolderWithoutGameFile", {"{game}/scenes"}, "scenes/game.json: cannot be read"},
        BadRun{"BrokenScene", {"{game}"}, "scenes/Main.json: objects[0].components[0].type"},
        BadRun{"BadScriptLine", {"{good}", "--script", "{bad}"}, "bad.txt: line 2: usage: key"},
        BadRun{
            "MissingScript", {"{good}", "--script", "{game}/none.txt"}, "none.txt: cannot be read"},
        BadRun{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        BadRun{"BadSeconds", {"--seconds", "0"}, "--seconds needs a positive number"},
        BadRun{"FrameTimeBelowAFloat", {"--frame-time", "1e-50"}, "--frame-time is out of range"},
        BadRun{"StepTimeBeyondAFloat", {"--fixed-time", "1e39"}, "--fixed-time is out of range"},
        BadRun{"FrameTimeTooShort", {"--frame-time", "1e-30"}, "--frame-time is out of range"},
        BadRun{"StepTimeTooShort", {"--fixed-time", "1e-30"}, "--fixed-time is out of range"},
        BadRun{"FrameTimeTooLong", {"--frame-time", "1e30"}, "--frame-time is out of range"},
        BadRun{"BadDate", {"--date", "2024-13-01"}, "--date needs a real day"},
        BadRun{"TwoFolders", {"{good}", "{good}"}, "only one game folder"}),
    [](const ::testing::TestParamInfo<BadRun>& p) { return std::string(p.param.name); });

}  // namespace
