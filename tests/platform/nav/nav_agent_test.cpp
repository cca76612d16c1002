/*
 * Runs an agent in fixed 0.1 s frames and checks where it stands, whether it has arrived and which
 * trace lines it logged. The tests share one order: make the agent, step once so its hooks start,
 * set a destination, then run a counted number of frames. Distance walked is therefore speed times
 * 0.1 times frames. Most tests use no planner and expect a straight walk; one installs a planner
 * with a fixed bend.
 */
#include "platform/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/nav/path_planner.h"
#include "platform/registry.h"
#include "support/engine_fixture.h"

namespace {

using platform::NavAgent;
using platform::Vec3;

class NavAgentTest : public testing_support::EngineTest {
  protected:
    NavAgentTest() {
        // A fixed frame time makes positions exact enough to assert: at the default speed of 2 a
        // frame covers 0.2 units.
        engine.GetTime().SetFrameTime(0.1);
        engine.GetLog().SetTracing(true);
    }
    NavAgent* MakeAgent(const Vec3& at, float speed = 2.0f) {
        platform::SceneObject* o = engine.CreateObject("Walker");
        o->GetTransform().SetPosition(at);
        auto* agent = o->AddComponent<NavAgent>();
        agent->speed = speed;
        return agent;
    }
    Vec3 At(NavAgent* a) const { return a->Object().GetTransform().Position(); }
    // Keeps the trace messages that start with "nav ", in logged order, so traces from other parts
    // of the engine cannot upset the exact comparisons.
    std::vector<std::string> NavTraces() const {
        std::vector<std::string> out;
        for (const auto& t : Texts(platform::LogLevel::Trace))
            if (t.rfind("nav ", 0) == 0) out.push_back(t);
        return out;
    }
};

TEST_F(NavAgentTest, WalksStraightOnTheGroundAtItsSpeedAndArrivesOnce) {
    NavAgent* agent = MakeAgent({0, 1, 0});
    engine.Step();  // first frame: hooks start
    // The target is 4 units higher than the agent, yet the distance below is 10, not about 10.8:
    // height is left out, and the agent stays at y = 1 throughout.
    ASSERT_TRUE(agent->SetDestination({10, 5, 0}));
    EXPECT_FALSE(agent->PathPending());
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 10.0f);
    int arrivals = 0;
    agent->Arrived().Connect(nullptr, [&] { ++arrivals; });
    engine.RunFrames(10);  // 1 s at 2 units a second
    EXPECT_TRUE(platform::Near(At(agent), {2, 1, 0}, 1e-3f)) << At(agent).x;
    // Facing the way it walks.
    EXPECT_TRUE(platform::Near(agent->Object().GetTransform().Forward(), {1, 0, 0}, 1e-3f));
    // Fifty frames could cover 10 units but only 8 remain, so the spare frames show that it
    // neither overshoots nor reports arrival again.
    engine.RunFrames(50);
    EXPECT_TRUE(platform::Near(At(agent), {10, 1, 0}, 1e-3f));
    EXPECT_TRUE(agent->HasArrived());
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(NavTraces(),
              (std::vector<std::string>{"nav Walker destination 10 5 0", "nav Walker arrived"}));
}

TEST_F(NavAgentTest, ComesToRestAtTheStoppingDistanceAndWalksBackWhenPushedAway) {
    NavAgent* agent = MakeAgent({0, 0, 0}, 10.0f);
    agent->stoppingDistance = 1.5f;
    engine.Step();
    agent->SetDestination({0, 0, 5});
    // At 1 unit a frame the agent needs 3.5 units to stand 1.5 short of the target, so its fourth
    // step must be cut to half a unit.
    engine.RunFrames(10);
    EXPECT_TRUE(platform::Near(At(agent), {0, 0, 3.5f}, 1e-3f));
    EXPECT_NEAR(agent->RemainingDistance(), 1.5f, 1e-3f);
    // Arrival does not drop the path: pushed 10 units from the target, the agent walks 8.5 back
    // without a new SetDestination, and that return logs a second arrival.
    agent->Object().GetTransform().SetPosition({0, 0, -5});
    engine.RunFrames(20);
    EXPECT_TRUE(platform::Near(At(agent), {0, 0, 3.5f}, 1e-3f));
    EXPECT_EQ(NavTraces().back(), "nav Walker arrived");
    EXPECT_EQ(NavTraces().size(), 3u);  // destination, arrived, arrived again
}

TEST_F(NavAgentTest, StopKeepsThePathResumeWalksOnAndClearingStandsIt) {
    NavAgent* agent = MakeAgent({0, 0, 0});
    engine.Step();
    agent->SetDestination({10, 0, 0});
    // The same point again, as a chaser sets it every frame: no new line.
    agent->SetDestination({10, 0, 0});
    engine.RunFrames(5);
    agent->Stop();
    // A repeated Stop adds no trace line; the expected list holds a single "stop".
    agent->Stop();
    engine.RunFrames(5);
    EXPECT_TRUE(platform::Near(At(agent), {1, 0, 0}, 1e-3f));
    EXPECT_TRUE(agent->HasPath());
    agent->Resume();
    engine.RunFrames(5);
    EXPECT_TRUE(platform::Near(At(agent), {2, 0, 0}, 1e-3f));
    agent->ResetPath();
    engine.RunFrames(5);
    EXPECT_TRUE(platform::Near(At(agent), {2, 0, 0}, 1e-3f));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(NavTraces(),
              (std::vector<std::string>{"nav Walker destination 10 0 0", "nav Walker stop",
                                        "nav Walker resume", "nav Walker clear"}));
}

TEST_F(NavAgentTest, AChasedDestinationIsTracedOnlyWhenItHasMovedAQuarterUnit) {
    NavAgent* agent = MakeAgent({0, 0, 0});
    engine.Step();
    // Each point is measured against the last traced one, not the last one set. From 10, the
    // points 10.1 and 10.2 are too near and 10.3 is logged. The final 11 is 0.1 past 10.9, so it
    // goes unlogged although Destination() returns it. The z of -0.004 must print as 0, not as -0.
    for (int i = 0; i <= 10; ++i)
        agent->SetDestination({10.0f + 0.1f * static_cast<float>(i), 0, -0.004f});
    EXPECT_EQ(NavTraces(),
              (std::vector<std::string>{
                  "nav Walker destination 10 0 0", "nav Walker destination 10.3 0 0",
                  "nav Walker destination 10.6 0 0", "nav Walker destination 10.9 0 0"}));
    EXPECT_TRUE(platform::Near(agent->Destination(), {11, 0, -0.004f}));
}

TEST_F(NavAgentTest, AnInactiveOrDisabledAgentStandsStill) {
    NavAgent* agent = MakeAgent({0, 0, 0});
    engine.Step();
    agent->SetDestination({10, 0, 0});
    agent->SetEnabled(false);
    engine.RunFrames(5);
    // No frame runs between enabling the agent and deactivating its object, so any movement would
    // come from one of the two blocked states.
    agent->SetEnabled(true);
    agent->Object().SetActive(false);
    engine.RunFrames(5);
    EXPECT_EQ(At(agent), Vec3(0, 0, 0));
}

/// A planner with a fixed bend, as a navigation mesh would give around an obstacle.
class BendPlanner : public platform::PathPlanner {
  public:
    // Corners omit the start and end with the destination. A target with negative x stands for one
    // that cannot be reached.
    bool Plan(const Vec3&, const Vec3& to, std::vector<Vec3>& corners) override {
        if (to.x < 0) return false;
        corners = {{0, 0, 4}, to};
        return true;
    }
};

TEST_F(NavAgentTest, FollowsThePlannersCornersAndDropsThePathWhenThereIsNoWay) {
    platform::InstallNavigation(engine, std::make_unique<BendPlanner>());
    NavAgent* agent = MakeAgent({0, 0, 0}, 4.0f);
    engine.Step();
    agent->SetDestination({3, 0, 4});
    // The distance follows the corners: 4 to the bend plus 3 to the target, where a straight line
    // would give 5.
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 7.0f);
    engine.RunFrames(15);  // 6 units: round the corner and 2 along
    EXPECT_TRUE(platform::Near(At(agent), {2, 0, 4}, 1e-3f));
    // A failed plan also discards the path being walked, so the agent does not carry on to its old
    // target.
    EXPECT_FALSE(agent->SetDestination({-1, 0, 0}));
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavAgentTest, IsAvailableToSceneFilesWithItsSettingsAndEntryPoints) {
    const platform::TypeInfo* info = platform::Registry::Global().Find("NavAgent");
    ASSERT_NE(info, nullptr);
    // Scene data reaches these members by name, so renaming one in the registration breaks this
    // test.
    for (const char* field : {"speed", "stoppingDistance", "updateRotation"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
    for (const char* method : {"Stop", "Resume", "ResetPath"})
        EXPECT_NE(info->FindMethod(method), nullptr) << method;
}

}  // namespace
