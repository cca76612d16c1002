// The demo's patrol room through the runner: the guard's round, its stop and its fresh start.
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

// Plays the patrol script afresh for each test and sorts the transcript into the guard's story,
// the complaints and the state dumps.
class PatrolDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        run = RunGame({"--script", std::string(GAME_DEMO_DIR) + "/scripts/patrol.txt", "--data-dir",
                       data.Path().string(), "--trace"});
        ASSERT_EQ(run.status, 0) << run.err;
        bool inPatrol = false;
        for (const std::string& line : run.Lines()) {
            // Set by the load line and kept, so warnings from scenes before the patrol room are
            // left out.
            inPatrol = inPatrol || line.find(" TRACE scene load Patrol ") != std::string::npos;
            if (inPatrol && (line.find(" WARN ") != std::string::npos ||
                             line.find(" ERROR ") != std::string::npos))
                complaints.push_back(line);
            // The story drops the times: "1.000 TRACE fsm Guard Patrol" is kept as "fsm Guard
            // Patrol", 6 being the length of "TRACE ".
            if (line.rfind("STATE ", 0) == 0)
                dumps.push_back(StateOf(line));
            else if (line.find(" TRACE fsm Guard") != std::string::npos ||
                     line.find(" TRACE nav Guard") != std::string::npos)
                story.push_back(line.substr(line.find("TRACE ") + 6));
        }
    }
    // A dump index past the end throws; a dump without a guard gives a JSON null.
    nlohmann::json GuardAt(std::size_t dump) const {
        const nlohmann::json* guard = Object(dumps.at(dump), "Guard");
        return guard != nullptr ? (*guard)["position"] : nlohmann::json();
    }

    testing_support::TempFolder data;
    RunResult run;
    std::vector<std::string> story;
    std::vector<std::string> complaints;  // once the patrol room is loaded
    std::vector<nlohmann::json> dumps;
};

TEST_F(PatrolDemo, TheGuardWalksItsRoundStopsAndStartsAgainFromTheFirstPoint) {
    // The round has three points and then begins again. Stop arrives on the way to the second, 4 0
    // 6, yet after Go the guard heads for 4 0 0, the first, and not for the one it had left.
    const std::vector<std::string> expected{"fsm Guard Patrol",     "nav Guard destination 4 0 0",
                                            "nav Guard arrived",    "nav Guard destination 4 0 6",
                                            "nav Guard arrived",    "nav Guard destination -4 0 3",
                                            "nav Guard arrived",    "nav Guard destination 4 0 0",
                                            "nav Guard arrived",    "nav Guard destination 4 0 6",
                                            "fsm Guard event Stop", "nav Guard clear",
                                            "nav Guard stop",       "fsm Guard Guarding",
                                            "fsm Guard event Go",   "fsm Guard Patrol",
                                            "nav Guard resume",     "nav Guard destination 4 0 0"};
    // The guard walks on after the last expected line, so the story may be longer. Its length is
    // asserted first because the slice below must not run past its end.
    ASSERT_GE(story.size(), expected.size()) << run.out;
    EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + expected.size()), expected)
        << run.out;
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(complaints.empty()) << complaints.front();

    ASSERT_EQ(dumps.size(), 3u);
    // The first two dumps fall within the stop and must match exactly; the third comes after Go.
    EXPECT_EQ(GuardAt(0), GuardAt(1)) << "it stands while guarding";
    EXPECT_NE(GuardAt(1), GuardAt(2));
}

}  // namespace
