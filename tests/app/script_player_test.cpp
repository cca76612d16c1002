/*
 * Runs a small game from a temporary folder with a script of three clicks and reads from the final
 * state dump which of them took effect. Each button would switch off a different object, so A, B
 * and C each answer for one click.
 */
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Object;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::StateOf;

// A script's click is a player's click: a button that is not interactable, or whose object is
// inactive, lets nothing through.
TEST(ScriptPlayer, AClickReachesOnlyButtonsAPlayerCouldPress) {
    testing_support::TempFolder game, data;
    game.WriteAll({{"game.json", R"({"name": "Clicks", "scenes": ["Main"]})"},
                   {"scenes/Main.json", R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Locked", "components": [{"type": "Button", "interactable": false,
                "onClick": [{"target": "a", "method": "SetActive", "argument": false}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Button",
                "onClick": [{"target": "b", "method": "SetActive", "argument": false}]}]},
            {"name": "Open", "components": [{"type": "Button",
                "onClick": [{"target": "c", "method": "SetActive", "argument": false}]}]}
        ]},
        {"id": "a", "name": "A"}, {"id": "b", "name": "B"}, {"id": "c", "name": "C"}
    ]})"},
                   {"s.txt",
                    "0 click Canvas/Locked\n0 click Canvas/Hidden\n0 click Canvas/Open\n"
                    "0.1 quit\n"}});
    // The three clicks all come at time 0 and the script's quit at 0.1 ends the run, so the STATE
    // line read from the end of the output shows their results.
    RunResult r = RunGame({game.Path().string(), "--data-dir", data.Path().string(), "--script",
                           (game.Path() / "s.txt").string(), "--dump-state"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json state = StateOf(r.Lines().back());
    EXPECT_EQ((*Object(state, "A"))["active"], true);
    EXPECT_EQ((*Object(state, "B"))["active"], true);
    EXPECT_EQ((*Object(state, "C"))["active"], false);
    // A click that gets nowhere must not be logged as an ERROR; only the untouched A and B show
    // that it was refused.
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
}

}  // namespace
