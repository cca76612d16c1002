#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/calendar.h"
#include "platform/engine.h"
#include "platform/loading/game_data.h"
#include "platform/ui/text_label.h"
#include "speedrun/run_time.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ComponentOf;
using testing_support::Object;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::StateOf;
using testing_support::TempFolder;

/// The coin keeper's notice when a restart brings a second keeper, which it removes.
constexpr const char* kSecondKeeperRemoved =
    "ERROR There are more than 2 instances of CoinManager which is not supported. Object "
    "deleted:Coins";

/// The ads switch's warning at a scene start when there is no save file.
constexpr const char* kNoSaveFile = "WARN Файл сохранения не найден. Возвращаю новый объект.";

/// The bare `game`: the bundled demo played by its own script, traced, into a fresh data folder.
/// Played once for the suite; the milestones of the story are read from its transcript.
class DemoRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        data_ = std::make_unique<TempFolder>();
        run_ =
            std::make_unique<RunResult>(RunGame({"--data-dir", data_->Path().string(), "--trace"}));
    }
    static void TearDownTestSuite() {
        run_.reset();
        data_.reset();
    }

    static const RunResult& Run() { return *run_; }

    /// Game time of the `nth` line (from 0) that reads `text` after its time; -1 if none.
    static double TimeOf(const std::string& text, int nth = 0) {
        for (const std::string& line : run_->Lines()) {
            std::size_t space = line.find(' ');
            if (space == std::string::npos || line.substr(space + 1) != text || nth-- > 0) continue;
            return std::stod(line.substr(0, space));
        }
        ADD_FAILURE() << "no line '" << text << "' in\n" << run_->out;
        return -1;
    }
    static double Death() { return TimeOf("TRACE event Player Health.OnDead"); }
    static double Restart() { return TimeOf("TRACE scene load Level 1", 1); }
    static double Finish() { return TimeOf("TRACE event Finish WinTriggerEnter.OnPlayerEnter"); }

    /// The same run, in a fresh data folder, stopped after the frame that starts at `time` (as
    /// the transcript prints it); its state at that point.
    static nlohmann::json StateAfterFrame(double time) {
        TempFolder data;
        char seconds[32];
        // Past the frame's start, short of the next frame's.
        std::snprintf(seconds, sizeof seconds, "%.3f", time + 0.01);
        RunResult r =
            RunGame({"--data-dir", data.Path().string(), "--seconds", seconds, "--dump-state"});
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = r.Lines();
        if (lines.empty()) return nlohmann::json::object();
        return StateOf(lines.back());
    }

    static bool Active(const nlohmann::json& state, const std::string& path) {
        const nlohmann::json* o = Object(state, path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o != nullptr && (*o)["activeInHierarchy"].get<bool>();
    }

  private:
    static inline std::unique_ptr<TempFolder> data_;
    static inline std::unique_ptr<RunResult> run_;
};

TEST_F(DemoRun, PlaysFromTheMenuThroughTheLevelAndBackWithNothingWrong) {
    ASSERT_EQ(Run().status, 0) << Run().err;
    EXPECT_TRUE(Run().err.empty()) << Run().err;
    // The story, in order: menu, level, death, restart, finish, menu again.
    const double menu = TimeOf("TRACE scene load Menu 0");
    const double level = TimeOf("TRACE scene load Level 1");
    const double back = TimeOf("TRACE scene load Menu 0", 1);
    EXPECT_LT(menu, level);
    EXPECT_LT(level, Death());
    EXPECT_LT(Restart(), Finish());
    EXPECT_LT(Finish(), back);
    // The level restarts after the death listener's two seconds (the load lands a frame later).
    EXPECT_NEAR(Restart() - Death(), 2.0 + 1.0 / 60, 1e-3);
    EXPECT_LT(back, 60.0);

    // The one error the game logs is the coin keeper's notice at the restart: the reloaded
    // level brings its own keeper, and the surviving one removes it. The warnings are the ads
    // switch's, at every scene start: this fresh data folder has no save file, so ads stay on.
    std::vector<std::string> complaints;
    for (const std::string& line : Run().Lines())
        if (line.find(" ERROR ") != std::string::npos || line.find(" WARN ") != std::string::npos)
            complaints.push_back(line);
    auto at = [](double time, const char* text) {
        char line[200];
        std::snprintf(line, sizeof line, "%.3f %s", time, text);
        return std::string(line);
    };
    EXPECT_EQ(complaints,
              (std::vector<std::string>{
                  at(menu, kNoSaveFile), at(level, kNoSaveFile), at(Restart(), kNoSaveFile),
                  at(Restart(), kSecondKeeperRemoved), at(back, kNoSaveFile)}))
        << Run().out;

    ASSERT_FALSE(Run().Lines().empty());
    nlohmann::json state = StateOf(Run().Lines().back());
    EXPECT_EQ(state["scene"], nlohmann::json::parse(R"({"name": "Menu", "buildIndex": 0})"));
    // Back in the menu the level's keeper has gone with its coins; a new run timer counts.
    EXPECT_EQ(Object(state, "OGCoins"), nullptr);
    EXPECT_TRUE(Active(state, "RunTimer"));
}

TEST_F(DemoRun, TwoRunsPrintTheSameLines) {
    TempFolder other;
    RunResult again = RunGame({"--data-dir", other.Path().string(), "--trace"});
    EXPECT_EQ(again.out, Run().out);
}

TEST_F(DemoRun, RestartPutsThePlayerOnTheCheckpointWithCollectedCoinsStillHidden) {
    nlohmann::json state = StateAfterFrame(Restart());
    EXPECT_EQ(state["scene"]["name"], "Level");
    EXPECT_EQ(state["prefs"]["CurrentCheckPoint"], 1);
    EXPECT_EQ(state["prefs"]["Money"], 2);

    const nlohmann::json* player = Object(state, "Player");
    const nlohmann::json* checkpoint = Object(state, "CheckPoints/BeforeSpikes");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(checkpoint, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR((*player)["position"][i].get<double>(),
                    (*checkpoint)["position"][i].get<double>(), 1e-3)
            << "axis " << i;
    EXPECT_FALSE(Active(state, "Canvas/YouDied"));
    // What the player sees: the money display and the checkpoint progress of the new level.
    const nlohmann::json* money = ComponentOf(state, "Canvas/Money", "TextLabel");
    const nlohmann::json* progress = ComponentOf(state, "Canvas/Progress", "Slider");
    ASSERT_NE(money, nullptr);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ((*money)["text"], ":2");
    EXPECT_EQ(*progress,
              nlohmann::json::parse(
                  R"({"type": "Slider", "enabled": true, "min": 0, "max": 3, "value": 1})"));

    // The first keeper survived the reload with its coins: the two collected stay hidden.
    EXPECT_FALSE(Active(state, "OGCoins/Coin1"));
    EXPECT_FALSE(Active(state, "OGCoins/Coin2"));
    EXPECT_TRUE(Active(state, "OGCoins/Coin3"));
    EXPECT_EQ(Object(state, "Coins"), nullptr);
}

TEST_F(DemoRun, FinishShowsEveryCoinAgainAndKeepsTheTimeWithoutTheDeathDelay) {
    nlohmann::json state = StateAfterFrame(Finish());
    EXPECT_EQ(state["scene"]["name"], "Level");
    for (const char* coin : {"OGCoins/Coin1", "OGCoins/Coin2", "OGCoins/Coin3"})
        EXPECT_TRUE(Active(state, coin)) << coin;
    EXPECT_EQ(state["prefs"]["Money"], 3);
    EXPECT_EQ(state["prefs"]["CurrentCheckPoint"], 2);

    // The timer starts with the menu, stands still from the death until the level is back and
    // stops at the finish.
    ASSERT_TRUE(state["prefs"].contains("Timer")) << state["prefs"];
    const double timer = state["prefs"]["Timer"].get<double>();
    EXPECT_NEAR(timer, Death() + (Finish() - Restart()), 0.02);
}

/// The texts of the demo's menu at the next start of the game, with the data that runs left
/// in `dataDir`.
std::pair<std::string, std::string> MenuBestTimeAndMoney(const TempFolder& dataDir) {
    std::shared_ptr<platform::GameData> data = platform::GameData::Load(GAME_DEMO_DIR);
    platform::Engine engine;
    data->AddScenesTo(engine);
    engine.AddExtension(std::make_unique<platform::Calendar>());
    engine.Prefs().Open(dataDir.Path());
    engine.RequestLoad(0);
    engine.Step();
    EXPECT_TRUE(engine.GetLog().Texts(platform::LogLevel::Error).empty());
    auto text = [&](const std::string& path) -> std::string {
        platform::SceneObject* o = engine.FindByPath(path);
        auto* label = o != nullptr ? o->GetComponent<platform::TextLabel>() : nullptr;
        return label != nullptr ? label->Text() : "<no label on " + path + ">";
    };
    return {text("Canvas/BestTime"), text("Canvas/Money")};
}

TEST_F(DemoRun, TheNextStartShowsTheBestTimeAndMoneyThatTheRunSaved) {
    TempFolder data;
    EXPECT_EQ(MenuBestTimeAndMoney(data), std::make_pair(std::string("00:00"), std::string(":0")));

    RunResult first = RunGame({"--data-dir", data.Path().string()});
    ASSERT_EQ(first.status, 0) << first.err;
    const float best = StateOf(first.Lines().back())["prefs"]["Timer"].get<float>();
    EXPECT_EQ(MenuBestTimeAndMoney(data), std::make_pair(RunTimeText(best), std::string(":3")));
    EXPECT_NE(RunTimeText(best), "00:00");

    // The same run again: the coins pay again; an equal time is no new best.
    RunResult second = RunGame({"--data-dir", data.Path().string()});
    ASSERT_EQ(second.status, 0) << second.err;
    nlohmann::json state = StateOf(second.Lines().back());
    EXPECT_EQ(state["prefs"]["Money"], 6);
    EXPECT_EQ(state["prefs"]["Timer"].get<float>(), best);
}

}  // namespace
