/*
 * Plays the demo game from start to end with a script and checks its printed trace and state
 * dumps. The suite runs the game once, and the tests then read different stretches of game time
 * from the same captured output: the level's start, a paid boost, a rewarded restart and the
 * choice of no ads. One test starts the game again on the same data folder to see that the saved
 * choice holds. The last test needs no demo and checks how a malformed app key is refused.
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
using testing_support::TempFolder;
using Strings = std::vector<std::string>;

/// The demo played by its ads script, traced, into a fresh data folder, once for the suite.
class AdsDemoRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The folder has to exist before the run, which gets its path as an argument, and it has
        // to outlive the run because a later start reads the save in it.
        data_ = new TempFolder();
        run_ = new RunResult(
            RunGame({GAME_DEMO_DIR, "--script", std::string(GAME_DEMO_DIR) + "/scripts/ads.txt",
                     "--data-dir", data_->Path().string(), "--trace"}));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete data_;
    }
    static const RunResult& Run() { return *run_; }
    static const TempFolder& Data() { return *data_; }

    /// The texts of the lines (without their time) from `from` up to `to` (game times).
    static Strings Between(double from, double to, const std::string& prefix = "") {
        Strings out;
        for (const std::string& line : run_->Lines()) {
            std::size_t space = line.find(' ');
            // STATE lines begin with a word instead of a time, and converting that to a number
            // would throw, so they are left out.
            if (space == std::string::npos || line.rfind("STATE ", 0) == 0) continue;
            const double t = std::stod(line.substr(0, space));
            const std::string text = line.substr(space + 1);
            // Both ends are included, with a little slack for rounding, so equal bounds pick out a
            // single moment such as 3.6. An empty prefix matches every text.
            if (t >= from - 1e-6 && t <= to + 1e-6 && text.rfind(prefix, 0) == 0)
                out.push_back(text);
        }
        return out;
    }
    static Strings AdsCalls(double from, double to) {
        Strings out;
        // The prefix is 10 characters long, counting both spaces, and is cut off to leave just the
        // call.
        for (const std::string& text : Between(from, to, "TRACE ads "))
            out.push_back(text.substr(10));
        return out;
    }
    /// The `nth` STATE line of the run.
    static nlohmann::json Dump(int nth) {
        // The counter goes down only on STATE lines, because the test before it fails for others.
        // With nth = 1 the first dump lowers it to 0 and the second is returned.
        for (const std::string& line : run_->Lines())
            if (line.rfind("STATE ", 0) == 0 && nth-- == 0) return StateOf(line);
        ADD_FAILURE() << "no STATE line " << nth;
        // An empty object lets the calling test go on and report its own failures.
        return nlohmann::json::object();
    }
    static double X(const nlohmann::json& state, const std::string& path) {
        const nlohmann::json* o = Object(state, path);
        EXPECT_NE(o, nullptr) << path;
        // A missing object has already failed the test; 0 only avoids reading through a null
        // pointer.
        return o != nullptr ? (*o)["position"][0].get<double>() : 0.0;
    }

  private:
    static inline TempFolder* data_ = nullptr;
    static inline RunResult* run_ = nullptr;
};

// Compared in this order at the first start and again after the rewarded restart. The first three
// calls are made even with ads off; the last three are not.
const Strings kLevelStart = {"initialize 0123456789abcdef0123456789abcdef0123456789abcdef 647",
                             "muteVideosIfCallsMuted true",
                             "preload 3",
                             "show 8",
                             "isLoaded 3 -> true",
                             "show 3"};

TEST_F(AdsDemoRun, TheLevelShowsItsBannerAndInterstitialsAtTheStartAndTheFirstCheckpoint) {
    ASSERT_EQ(Run().status, 0) << Run().err;
    EXPECT_TRUE(Run().err.empty()) << Run().err;
    EXPECT_TRUE(AdsCalls(0, 2.5).empty()) << "the menu shows no ads";
    // The window lies one frame behind 2.5 seconds, since 2.5 + 1/60 is about 2.517.
    EXPECT_EQ(AdsCalls(2.51, 2.52), kLevelStart);
    EXPECT_EQ(Between(4.0, 5.0, "TRACE ads "),
              (Strings{"TRACE ads isLoaded 3 -> true", "TRACE ads show 3"}));
    // The whole list is compared, so the checkpoint must be reported exactly once in this second.
    EXPECT_EQ(Between(4.0, 5.0, "TRACE event CheckPoints"),
              Strings{"TRACE event CheckPoints CheckPointManager.OnNewCheckPoint"});
}

/// The components of the object at `path` in a STATE dump, as "<type>" or "<type> off".
Strings Components(const nlohmann::json& state, const std::string& path) {
    Strings out;
    const nlohmann::json* o = Object(state, path);
    EXPECT_NE(o, nullptr) << path;
    if (o == nullptr) return out;
    for (const auto& c : (*o)["components"])
        out.push_back(c["type"].get<std::string>() + (c["enabled"].get<bool>() ? "" : " off"));
    return out;
}

TEST_F(AdsDemoRun, AWatchedVideoPaysForTheSpeedBoostOnce) {
    // The request at 3.0 only shows the video; the boost starts when its end is reported at 3.6.
    EXPECT_EQ(AdsCalls(3.0, 3.0), (Strings{"isLoaded 128 -> true", "show 128"}));
    // The second report finds no video waiting: it pays nothing and the runner says so.
    EXPECT_EQ(Between(3.6, 3.6, "TRACE runner"),
              Strings{"TRACE runner " + std::string(GAME_DEMO_DIR) +
                      "/scripts/ads.txt line 9: no shown rewarded video is waiting for its end"});
    // From 3.6 to 5.0 at the level's speed of 4 the player would reach x = 5.6; boosted by 4
    // it passes the checkpoint at 10.
    nlohmann::json state = Dump(0);
    EXPECT_EQ(state["scene"]["name"], "Level");
    // Speed 4 plus the boost of 4 gives 8, and 8 over 1.4 seconds is about 11.2, which lies
    // between the two bounds.
    EXPECT_GT(X(state, "Player"), 10.0);
    EXPECT_LT(X(state, "Player"), 12.5) << "short of the spikes";
    EXPECT_EQ(state["prefs"]["CurrentCheckPoint"], 1);
    EXPECT_EQ(Components(state, "Canvas/SpeedIcon"), Strings{"Image"}) << "shown while on";
}

TEST_F(AdsDemoRun, TheRewardedRestartRestartsOnlyAfterAWatchedVideo) {
    EXPECT_EQ(AdsCalls(5.5, 5.5), (Strings{"isLoaded 128 -> true", "show 128"}));
    // Ends just short of 7.0, where the watched video does raise the event.
    EXPECT_TRUE(Between(5.5, 6.99, "TRACE event LevelFlow SceneController.OnSceneChange").empty())
        << "a skipped video restarts nothing";
    EXPECT_EQ(Between(7.0, 7.0, "TRACE event LevelFlow"),
              Strings{"TRACE event LevelFlow SceneController.OnSceneChange"});
    // The load follows one frame after the event: 7 + 1/60, printed with three decimals, is 7.017.
    EXPECT_EQ(Between(7.017, 7.017, "TRACE scene"), Strings{"TRACE scene load Level 1"});
    EXPECT_EQ(AdsCalls(7.017, 7.017), kLevelStart);

    nlohmann::json state = Dump(1);
    // The restart puts the player at the checkpoint already reached and not at the level's
    // beginning.
    EXPECT_NEAR(X(state, "Player"), X(state, "CheckPoints/BeforeSpikes"), 1e-3);
    EXPECT_EQ(Components(state, "Canvas/SpeedIcon"), Strings{"Image off"})
        << "the boost went with the old level";
}

TEST_F(AdsDemoRun, NoAdsTurnsBannersAndInterstitialsOffAndSavesTheChoice) {
    Strings expected;
    // The network is the outer loop and the type the inner one, as in the expected trace: 18
    // networks with 2 types each give 36 calls, and the 4 added below make 40.
    for (const char* network :
         {"adcolony", "admob", "amazon_ads", "applovin", "bidmachine", "chartboost", "facebook",
          "ironsource", "my_target", "smaato", "inmobi", "mopub", "ogury", "startapp", "tapjoy",
          "unity_ads", "vungle", "yandex"})
        for (const char* type : {" 3", " 4"})
            expected.push_back(std::string("disableNetwork ") + network + type);
    expected.insert(expected.end(), {"hideBanner", "destroy 3", "destroy 4", "destroy 8"});
    EXPECT_EQ(AdsCalls(8.5, 8.5), expected);
    const std::string saved =
        "INFO Данные сохранены по пути: " + (Data().Path() / "save.json").string();
    // Exactly one info line at this moment, so the choice is saved once.
    EXPECT_EQ(Between(8.5, 8.5, "INFO"), Strings{saved});

    // The level after it applies the choice at its start: no banner, no interstitial; the
    // network is still started, for rewarded videos.
    Strings level = expected;
    // The level's start repeats the 40 calls that turn ads off and only then starts the network,
    // 43 in all, with no show call among them.
    level.insert(level.end(), {"initialize 0123456789abcdef0123456789abcdef0123456789abcdef 647",
                               "muteVideosIfCallsMuted true", "preload 3"});
    EXPECT_EQ(AdsCalls(9.0, 9.6), level);
    nlohmann::json state = Dump(2);
    EXPECT_EQ(state["save"], nlohmann::json::parse(R"({"AdsDisabled": true})"));
    EXPECT_EQ(Object(state, "AdsSwitch"), nullptr);
    EXPECT_EQ(Components(state, "Ads"), Strings{"AdsInitialize"}) << "the ad manager is gone";
}

TEST_F(AdsDemoRun, TheChoiceHoldsAtTheNextStartWithTheSameDataFolder) {
    // Runs without a script, so anything that differs from a fresh start must come from the data
    // folder the shared run left behind.
    RunResult next = RunGame(
        {GAME_DEMO_DIR, "--data-dir", Data().Path().string(), "--seconds", "0.5", "--dump-state"});
    ASSERT_EQ(next.status, 0) << next.err;
    Strings lines = next.Lines();
    ASSERT_FALSE(lines.empty());
    // The very first line is a save at time 0, so the start applies the stored choice and writes
    // it again.
    EXPECT_EQ(lines.front(),
              "0.000 INFO Данные сохранены по пути: " + (Data().Path() / "save.json").string());
    // A missing or unreadable save would be logged as a warning, so having none shows that the
    // file was found and understood.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(" WARN "), std::string::npos) << line;
    nlohmann::json state = StateOf(lines.back());
    EXPECT_EQ(state["scene"]["name"], "Menu");
    EXPECT_EQ(Object(state, "AdsSwitch"), nullptr);
    EXPECT_EQ(Object(state, "Canvas/NoAdsButton"), nullptr);
    // The play button proves that the canvas is in the dump, so the missing button above is not
    // just a missing parent.
    EXPECT_NE(Object(state, "Canvas/PlayButton"), nullptr);
}

TEST(AdsAppKey, AKeyThatIsNotFortyEightLowercaseHexDigitsStopsTheRunnerWithoutEchoingIt) {
    TempFolder game;
    // The length of 48 is right and only the six capital letters are wrong, so a check of the
    // length alone would let it through.
    const std::string key = "0123456789ABCDEF0123456789abcdef0123456789abcdef";
    game.WriteAll(
        {{"game.json", R"({"name": "Keyed", "scenes": ["Main"], "adsAppKey": ")" + key + R"("})"},
         {"scenes/Main.json", R"({"objects": []})"}});
    TempFolder data;
    RunResult r = RunGame({game.Path().string(), "--data-dir", data.Path().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("game.json: adsAppKey:"), std::string::npos) << r.err;
    // The message names the file and the field but must not contain the rejected value.
    EXPECT_EQ(r.err.find(key), std::string::npos) << r.err;
    // Nothing on standard output: the run stops before the game prints a line.
    EXPECT_TRUE(r.out.empty()) << r.out;
}

}  // namespace
