// What --seed, --fixed-time and the default data folder change, seen from outside the runner.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Object;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::StateOf;

/// The coin pickups' pitch lines of one bare demo run.
std::vector<std::string> PickupPitches(const std::vector<std::string>& seedArgs) {
    // A new folder for each call keeps one run's saved data from changing the next.
    testing_support::TempFolder data;
    std::vector<std::string> args{"--data-dir", data.Path().string(), "--trace"};
    args.insert(args.end(), seedArgs.begin(), seedArgs.end());
    RunResult r = RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> pitches;
    // The whole line is kept, time included, so comparing two lists compares when each pickup
    // sounded as well as its pitch.
    for (const std::string& line : r.Lines())
        if (line.find(" TRACE audio CoinCollectSFX play ") != std::string::npos)
            pitches.push_back(line);
    // Two empty lists would be equal, and the tests for equality would then pass without a single
    // pickup.
    EXPECT_FALSE(pitches.empty()) << r.out;
    return pitches;
}

TEST(RunnerOptions, SeedChoosesTheRandomNumbers) {
    EXPECT_EQ(PickupPitches({"--seed", "1"}), PickupPitches({"--seed", "1"}));
    EXPECT_NE(PickupPitches({"--seed", "1"}), PickupPitches({"--seed", "2"}));
    // With no --seed the numbers still repeat, so the default is a fixed start and not one drawn
    // anew for each run.
    EXPECT_EQ(PickupPitches({}), PickupPitches({}));
}

// One step length and the number of steps it makes in a second. A null fixedTime leaves the option
// out and so tests the default, 50 steps of 0.02 s.
struct FallCase {
    const char* name;
    const char* fixedTime;
    int steps;  // in one second
    // GoogleTest finds this friend by argument lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerFixedTime : public ::testing::TestWithParam<FallCase> {};

// A stone falls for one second of frames; with explicit steps of dt the physics puts it at
// -g dt^2 n(n+1)/2 after n steps, so the step length shows in where it ends.
TEST_P(RunnerFixedTime, SetsTheLengthOfEachPhysicsStep) {
    testing_support::TempFolder game, data;
    game.WriteAll({{"game.json", R"({"name": "Fall", "scenes": ["Main"]})"},
                   {"scenes/Main.json", R"({"objects": [{"name": "Stone", "components": [
                       {"type": "SphereCollider"}, {"type": "RigidBody"}]}]})"}});
    // Frames of 0.25 s differ from two of the three step lengths: the default needs many steps in
    // a frame, and 0.5 needs two frames for one step.
    std::vector<std::string> args{
        game.Path().string(), "--data-dir", data.Path().string(), "--seconds", "1",
        "--frame-time",       "0.25",       "--dump-state"};
    if (GetParam().fixedTime != nullptr) {
        args.push_back("--fixed-time");
        args.push_back(GetParam().fixedTime);
    }
    RunResult r = RunGame(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json state = StateOf(r.Lines().back());
    const nlohmann::json* stone = Object(state, "Stone");
    ASSERT_NE(stone, nullptr);
    const int n = GetParam().steps;
    const double dt = 1.0 / n;
    // The three ends lie far apart beside the tolerance: about -5.003 for 50 steps, -6.131 for 4
    // and -7.358 for 2.
    EXPECT_NEAR((*stone)["position"][1].get<double>(), -9.81 * dt * dt * n * (n + 1) / 2, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerFixedTime,
                         ::testing::Values(FallCase{"Default", nullptr, 50},
                                           FallCase{"Quarter", "0.25", 4},
                                           FallCase{"Half", "0.5", 2}),
                         [](const auto& c) { return std::string(c.param.name); });

/// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
  public:
    // The old value is copied, because setenv may make getenv's pointer invalid. An empty optional
    // means the variable was not set, which differs from set to an empty text. The name is kept as
    // a bare pointer and must outlive the object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// `below` is the folder, relative to the test's home, where the store is expected.
struct DataDirCase {
    const char* name;
    bool xdg;  // XDG_DATA_HOME set, else only HOME
    const char* below;
    friend void PrintTo(const DataDirCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerDefaultDataDir : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(RunnerDefaultDataDir, KeepsTheStoreInAPerUserFolderNamedForTheGame) {
    testing_support::TempFolder game, home;
    game.WriteAll({{"game.json", R"({"name": "Keeper", "scenes": ["Main"]})"},
                   {"scenes/Main.json",
                    R"({"objects": [{"name": "Probe", "components": [{"type": "LoadProbe"}]}]})"},
                   {"s.txt", "0 call Probe LoadProbe Store 5\n0.1 quit\n"}});
    // In the second case the variable is removed outright, so a value from the tester's own
    // environment cannot decide the result. setenv copies the text, so the temporary path may end
    // with this statement.
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdg ? (home.Path() / "xdg").c_str() : nullptr);
    // HOME is set in both cases, so the first one also shows that XDG_DATA_HOME goes before it.
    ScopedEnv homeVar("HOME", home.Path().c_str());
    // No --data-dir here: the runner has to choose the folder itself.
    RunResult r = RunGame({game.Path().string(), "--script", (game.Path() / "s.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;

    // "Keeper" is the name given in game.json, not the name of the game's folder.
    std::ifstream in(home.Path() / GetParam().below / "Keeper" / "prefs.json");
    ASSERT_TRUE(in) << "no store under " << GetParam().below;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(nlohmann::json::parse(text.str())["probe"], 5);

    // A second start finds what the first saved.
    RunResult again = RunGame({game.Path().string(), "--seconds", "0.1", "--dump-state"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(StateOf(again.Lines().back())["prefs"]["probe"], 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerDefaultDataDir,
                         ::testing::Values(DataDirCase{"XdgDataHome", true, "xdg"},
                                           DataDirCase{"HomeLocalShare", false, ".local/share"}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
