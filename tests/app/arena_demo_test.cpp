/*
 * Plays the arena script once and checks the one transcript from several sides: the walk in, the
 * fight, the boss's death and the chef. Suite set-up stores the finished run in static members,
 * and the tests only read it, so they can run in any order or alone. Trace lines yield times,
 * texts and counts, which prove when and in what order things happened. The two STATE dumps are
 * parsed as JSON and show how the scene stood mid-fight and after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
using testing_support::TempFolder;

/// The arena script played once through the runner, traced, into a fresh data folder.
class ArenaRun : public ::testing::Test {
  protected:
    // GoogleTest calls this once before the suite's first test. The folder has to exist before the
    // run, whose arguments take its path.
    static void SetUpTestSuite() {
        data_ = std::make_unique<TempFolder>();
        run_ = std::make_unique<RunResult>(
            RunGame({GAME_DEMO_DIR, "--script", std::string(GAME_DEMO_DIR) + "/scripts/arena.txt",
                     "--data-dir", data_->Path().string(), "--trace"}));
    }
    // Static members would otherwise live until the program exits; the result goes first, then the
    // folder it was played in.
    static void TearDownTestSuite() {
        run_.reset();
        data_.reset();
    }

    /// The lines without their times, and the times alone.
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        // Cuts after the first space: "1.800 INFO x" gives "INFO x". Without a space, find gives
        // npos, npos + 1 wraps to 0 and the whole line stays.
        for (const std::string& line : run_->Lines())
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    /// Game time of the `nth` line (from 0) that reads `text`; -1 if none.
    static double TimeOf(const std::string& text, int nth = 0) {
        for (const std::string& line : run_->Lines()) {
            const std::size_t space = line.find(' ');
            // The || stops at a text that differs, so nth counts down on matching lines alone:
            // with nth = 1 the first match is skipped and the second one returned.
            if (line.substr(space + 1) != text || nth-- > 0) continue;
            return std::stod(line.substr(0, space));
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a value still
        // has to be returned.
        ADD_FAILURE() << "no line '" << text << "' in\n" << run_->out;
        return -1;
    }
    static int CountOf(const std::string& text) {
        int n = 0;
        for (const std::string& t : Texts())
            n += t == text;
        return n;
    }
    /// The `nth` STATE line (from 0): the script dumps mid-fight and near its end.
    static nlohmann::json State(int nth) {
        for (const std::string& line : run_->Lines())
            if (line.rfind("STATE ", 0) == 0 && nth-- == 0) return StateOf(line);
        ADD_FAILURE() << "no such STATE line";
        return nlohmann::json::object();
    }
    /// The first component of that type on the object at `path` in a dump.
    static nlohmann::json Component(const nlohmann::json& state, const std::string& path,
                                    const std::string& type) {
        // Returns a copy, so the result may outlive the dump it came from. If nothing fits, the
        // empty object lets the caller go on, with the failure already recorded.
        const nlohmann::json* o = Object(state, path);
        if (o != nullptr)
            for (const auto& c : (*o)["components"])
                if (c["type"] == type) return c;
        ADD_FAILURE() << "no " << type << " on " << path;
        return nlohmann::json::object();
    }

    static inline std::unique_ptr<TempFolder> data_;
    static inline std::unique_ptr<RunResult> run_;
};

TEST_F(ArenaRun, PlaysCleanlyOnceInTheArena) {
    EXPECT_EQ(run_->status, 0) << run_->err;
    bool inArena = false;
    for (const std::string& t : Texts()) {
        // Once true, this stays true, so complaints from the scenes before the arena are not
        // counted.
        inArena = inArena || t == "TRACE scene load Arena 2";
        if (inArena) {
            EXPECT_TRUE(t.rfind("ERROR", 0) != 0 && t.rfind("WARN", 0) != 0) << t;
        }
    }
    // Without this check a run that never reached the arena would pass, as the loop would have
    // tested nothing.
    EXPECT_TRUE(inArena);
}

TEST_F(ArenaRun, ThePlayerWalksInTheGatesCloseAndTheBossWakesInItsChain) {
    const double arrive = TimeOf("TRACE scene load Arena 2");
    const double enter = TimeOf("TRACE event Arena/Entrance BossTrigger.TriggerEnter");
    const double walk = TimeOf("INFO Entering Walk State");
    const double attack = TimeOf("INFO Entering Attack State");
    EXPECT_LT(arrive, enter);
    EXPECT_LT(enter, walk);
    // A walk of one second, then the attack, whose first shot comes at once.
    EXPECT_NEAR(attack - walk, 1.0, 0.02);
    EXPECT_NEAR(TimeOf("INFO Enemy attacks with projectile!"), attack, 0.02);
    // Exactly one entry: the trigger must not fire again while the fight goes on.
    EXPECT_EQ(CountOf("TRACE event Arena/Entrance BossTrigger.TriggerEnter"), 1);
}

TEST_F(ArenaRun, ThePlayerFiresOnTheKeyThenAtTheGunsPaceWhileTheFingerIsDown) {
    const double key = TimeOf("INFO Player attacks Boss with projectile!");
    EXPECT_NEAR(key, 1.8, 0.02);
    // A health of 100 and shots of 25: four hits end the boss.
    EXPECT_EQ(CountOf("INFO Player attacks Boss with projectile!"), 4);
    // Four shots have three gaps. With the first at about 1.8, the others are due near 2.3, 2.8
    // and 3.3.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(TimeOf("INFO Player attacks Boss with projectile!", i) -
                        TimeOf("INFO Player attacks Boss with projectile!", i - 1),
                    0.5, 0.03)
            << i;
}

TEST_F(ArenaRun, MidFightTheGatesAreShutTheGunIsOutAndTheBarHasFallen) {
    const nlohmann::json state = State(0);
    EXPECT_TRUE(Component(state, "Arena/Entrance", "BossTrigger")["triggered"].get<bool>());
    for (const char* shown : {"Arena/GateBack", "Arena/GateFront", "Player/Gun", "Arena/Boss"})
        EXPECT_TRUE((*Object(state, shown))["activeInHierarchy"].get<bool>()) << shown;
    const nlohmann::json bar = Component(state, "Canvas/BossHealth", "Slider");
    EXPECT_EQ(bar["max"], 100.0);
    // Two hits of 25 by three seconds.
    EXPECT_EQ(bar["value"], 50.0);
    EXPECT_EQ(Component(state, "Arena/Boss", "Boss")["state"], "BossAttack");
    EXPECT_TRUE(Component(state, "Arena/Boss", "NavAgent")["stopped"].get<bool>());
    // The chef's walk begins five seconds after the load, so at this dump it is still in its first
    // state.
    EXPECT_EQ(Component(state, "ChefRoom/Chef", "BossChef")["state"], "Start");
}

TEST_F(ArenaRun, TheBossesDeathOpensTheArenaInOrder) {
    const std::vector<std::string> texts = Texts();
    // Gives a line's index, not its time, since lines of one frame share a time and only their
    // position tells the order. A missing line gives texts.size(), which the assertion below
    // catches.
    auto at = [&](const std::string& line) {
        return std::find(texts.begin(), texts.end(), line) - texts.begin();
    };
    const auto death = at("TRACE event Arena/Boss Health.OnDead");
    ASSERT_LT(death, static_cast<long>(texts.size()));
    // Compares six neighbouring lines, so another line in between fails as surely as a wrong
    // order.
    EXPECT_EQ(
        std::vector<std::string>(texts.begin() + death, texts.begin() + death + 6),
        (std::vector<std::string>{"TRACE event Arena/Boss Health.OnDead", "INFO Boss defeated",
                                  "TRACE event Arena/Entrance BossTrigger.OnBossDefeated",
                                  "TRACE destroy Arena/Boss", "TRACE destroy Canvas/BossHealth",
                                  "TRACE destroy Arena/Entrance"}));
    const nlohmann::json state = State(1);
    // A destroyed object is absent from the dump, while a hidden one is still listed with "active"
    // false; the two groups are checked accordingly.
    EXPECT_EQ(Object(state, "Arena/Boss"), nullptr);
    EXPECT_EQ(Object(state, "Canvas/BossHealth"), nullptr);
    for (const char* hidden : {"Arena/GateBack", "Arena/GateFront", "Player/Gun", "Canvas/Fight"}) {
        ASSERT_NE(Object(state, hidden), nullptr) << hidden;
        EXPECT_FALSE((*Object(state, hidden))["active"].get<bool>()) << hidden;
    }
    EXPECT_TRUE((*Object(state, "Canvas/BossDefeated"))["active"].get<bool>());
    EXPECT_EQ((*Object(state, "Canvas/BossDefeated"))["components"][0]["text"], "BOSS DEFEATED");
    EXPECT_NE(Object(state, "BulletAudioSource"), nullptr);
}

TEST_F(ArenaRun, TheChefIdlesWalksUpAndShootsThePlayer) {
    const double load = TimeOf("TRACE scene load Arena 2");
    EXPECT_NEAR(TimeOf("TRACE anim ChefRoom/Chef trigger Idle"), load, 0.001);
    const double walk = TimeOf("TRACE anim ChefRoom/Chef trigger Walk");
    const double attack = TimeOf("TRACE anim ChefRoom/Chef trigger Attack");
    // The waits add up: 5 s idle, 3 s of walking and 1 s of aiming put the shot about 9 s after
    // the load.
    EXPECT_NEAR(walk - load, 5.0, 0.05);
    EXPECT_NEAR(attack - walk, 3.0, 0.05);
    const double shot = TimeOf("TRACE spawn ChefShot ChefShot");
    EXPECT_NEAR(shot - attack, 1.0, 0.05);
    // The shot flies to where the chef aimed it and hits the player.
    EXPECT_GT(CountOf("TRACE destroy ChefShot"), 0);
    EXPECT_LT(TimeOf("TRACE destroy ChefShot"), shot + 1.0);
    const nlohmann::json state = State(1);
    // This reference points into `state`, so the dump has to be held in a local that outlives it.
    const auto& chef = (*Object(state, "ChefRoom/Chef"))["position"];
    EXPECT_LT(chef[2].get<double>(), 14.0);  // it walked from z = 16 towards the player
    EXPECT_EQ(Component(state, "ChefRoom/Chef", "BossChef")["state"], "Walk");
}

}  // namespace
