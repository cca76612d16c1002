/*
 * Runs the FollowPathPoints action inside a real state machine and judges it by the destination it
 * gives the agent. The action heads for the first point on entry, then checks at intervals whether
 * the machine's "reached" variable names the current target, and moves on if it does. The agent
 * has speed 0 unless a test changes it, so Reach() plays the part of an arrival by writing the
 * variable. A parameterised suite at the end breaks the setup in one way at a time and expects a
 * single warning.
 */
#include "combat/follow_path_points.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fsm/arrival_variable.h"
#include "platform/fsm/state_machine.h"
#include "platform/nav/nav_agent.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class FollowPathPointsTest : public testing_support::EngineTest {
  protected:
    // The RunFor(0.1) used below spans two frames of this length, enough for the action's next
    // check.
    void SetUp() override { engine.GetTime().SetFrameTime(0.05); }

    /// A guard with an agent and a machine whose "Patrol" state holds the action over
    /// `points` path points along x; "halt" leads to "Idle" and "go" back.
    FollowPathPoints* Build(int points, bool withAgent = true, bool bindVariable = true) {
        // Creation hooks wait until this scope ends, so the machine first sees its states,
        // variables and action complete.
        Engine::ConstructionScope scope(engine);
        for (int i = 0; i < points; ++i) {
            SceneObject* p = engine.CreateObject("P" + std::to_string(i));
            // Target() divides x by 10 to get the point number back, so the spacing here and the
            // division there must change together.
            p->GetTransform().SetPosition({10.0f * static_cast<float>(i + 1), 0, 0});
            pathPoints.push_back(p->AddComponent<PathPoint>());
        }
        SceneObject* guard = engine.CreateObject("Guard");
        if (withAgent) {
            agent = guard->AddComponent<NavAgent>();
            agent->speed = 0;  // stands still: the test says when a point is reached
        }
        machine = guard->AddComponent<StateMachine>();
        machine->startState = "Patrol";
        // Without this entry the machine has no variable of that name, which is what the
        // UnboundVariable case needs.
        if (bindVariable) machine->variables = {{"reached", nullptr}};
        machine->states.resize(2);
        machine->states[0].name = "Patrol";
        machine->states[0].transitions = {{"halt", "Idle"}};
        machine->states[1].name = "Idle";
        machine->states[1].transitions = {{"go", "Patrol"}};
        auto action = std::make_unique<FollowPathPoints>();
        // The plain pointer is taken before the action is moved into the machine, which owns it
        // from then on.
        follow = action.get();
        for (PathPoint* p : pathPoints)
            follow->_pathPoints.emplace_back(p);
        follow->_currentPathPoint.name = "reached";
        machine->states[0].actions.push_back(std::move(action));
        return follow;
    }
    // The value stays until the next call; tests rely on it outlasting a change of state.
    void Reach(int point) {
        machine->SetObjectVariable("reached",
                                   &pathPoints[static_cast<std::size_t>(point)]->Object());
    }
    /// The point the agent is sent to, by its x (10, 20, 30, ...), as a point number.
    int Target() const { return static_cast<int>(agent->Destination().x / 10.0f) - 1; }
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }

    std::vector<PathPoint*> pathPoints;
    NavAgent* agent = nullptr;
    StateMachine* machine = nullptr;
    FollowPathPoints* follow = nullptr;
};

TEST_F(FollowPathPointsTest, InOrderItMovesOnEachTimeTheVariableNamesTheTarget) {
    Build(3);
    engine.Step();
    std::vector<int> targets{Target()};
    // After the last point the walk wraps round: reaching 2 sends the agent to 0, and reaching 0
    // again sends it to 1.
    for (int reached : {0, 1, 2, 0}) {
        Reach(reached);
        engine.RunFor(0.1);  // the next check
        targets.push_back(Target());
    }
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(FollowPathPointsTest, OnlyTheCurrentTargetMovesItOn) {
    Build(3);
    engine.Step();
    // Point 2 lies on the path but the target is still 0, so several checks in a row must leave it
    // alone.
    Reach(2);  // another point
    engine.RunFor(0.3);
    EXPECT_EQ(Target(), 0);
    machine->SetObjectVariable("reached", &machine->Object());  // no path point at all
    engine.RunFor(0.3);
    EXPECT_EQ(Target(), 0);
}

TEST_F(FollowPathPointsTest, AVariableNamingTheFirstPointAtEntryMovesOnAtOnce) {
    Build(3);
    // The variable is set before the state is entered, so the first check must come in the
    // entering step and not one interval later.
    Reach(0);
    engine.Step();
    EXPECT_EQ(Target(), 1);
}

TEST_F(FollowPathPointsTest, LeavingStopsAndClearsAndReenteringStartsAtTheFirstPoint) {
    Build(3);
    engine.Step();
    Reach(0);
    engine.RunFor(0.1);
    ASSERT_EQ(Target(), 1);

    // The event takes effect within the call, so the checks below need no step.
    machine->SendEvent("halt");
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_FALSE(agent->HasPath());
    // The repeated check is a routine of the engine; one left running would go on steering the
    // agent from a state already left.
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
    // Point 1 was the target on leaving, so a check still alive would move on and give the agent a
    // path.
    Reach(1);
    engine.RunFor(0.3);
    EXPECT_FALSE(agent->HasPath()) << "no checks while the state is left";

    machine->SendEvent("go");
    EXPECT_FALSE(agent->IsStopped());
    // The variable still names point 1, which is not the first point, so the entry does not skip
    // ahead.
    EXPECT_EQ(Target(), 0);
    EXPECT_EQ(follow->CurrentPointIndex(), 0);
}

TEST_F(FollowPathPointsTest, RandomModeMayDrawTheSamePointAndDrawsAgainNextCheck) {
    Build(2);
    follow->_isRandomPointToFollow = true;
    engine.Step();
    EXPECT_EQ(Target(), 0) << "the walk begins at the first point in both modes";
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        // Naming the current point each time makes the next check draw again, even if the last
        // draw changed nothing.
        Reach(follow->CurrentPointIndex());
        engine.RunFor(0.1);
        seen.push_back(follow->CurrentPointIndex());
    }
    int repeats = 0;
    for (std::size_t i = 1; i < seen.size(); ++i)
        repeats += seen[i] == seen[i - 1];
    // Of the 39 neighbouring pairs, no repeat would mean the current point is barred from the
    // draw, and 39 repeats that the draw never leaves it.
    EXPECT_GT(repeats, 0);
    EXPECT_LT(repeats, 39);
}

// With the arrival helper telling the machine where the agent arrived, the guard walks the
// loop by itself: 10 units a second, points 10 apart along x.
TEST_F(FollowPathPointsTest, WithTheArrivalHelperTheGuardWalksTheLoop) {
    Build(3);
    agent->speed = 10;
    auto* arrival = agent->Object().AddComponent<ArrivalVariable>();
    arrival->variable = "reached";
    for (PathPoint* p : pathPoints)
        arrival->points.emplace_back(&p->Object());
    std::vector<int> targets;
    // 80 frames of 0.05 s are 4 s, or 40 units: 30 to the last point and 10 of the 20 back, so the
    // list ends with 0 as the target.
    for (int i = 0; i < 80; ++i) {
        engine.Step();
        if (targets.empty() || targets.back() != Target()) targets.push_back(Target());
    }
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 0}));
}

struct BrokenCase {
    const char* name;
    int points;
    bool withAgent;
    bool bindVariable;
    bool emptyEntry;
    const char* warning;
};

class FollowPathPointsBroken : public FollowPathPointsTest,
                               public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(FollowPathPointsBroken, WarnsOnceAndWalksNowhereItCannot) {
    const BrokenCase& c = GetParam();
    Build(c.points, c.withAgent, c.bindVariable);
    // The action still lists the destroyed point, which now reads as an empty entry. The pointer
    // in pathPoints must not be used after this; the loop below only reaches point 0.
    if (c.emptyEntry) engine.Destroy(&pathPoints[1]->Object());
    engine.Step();
    // Each round leaves the state and enters it again, so a warning given per entry would show up
    // several times.
    for (int i = 0; i < 3; ++i) {
        // Reach() needs a point to name and a variable to write to. With point 0 reached, the
        // empty entry 1 is next in line.
        if (c.points > 0 && c.bindVariable) Reach(0);
        engine.RunFor(0.1);
        machine->SendEvent("halt");
        machine->SendEvent("go");
    }
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find(c.warning), std::string::npos) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find("FollowPathPoints in state 'Patrol' of 'Guard'"),
              std::string::npos)
        << Warnings()[0];
    EXPECT_TRUE(Errors().empty());
}

// Each case breaks one thing and leaves the rest in order, so the single warning can only be about
// that.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowPathPointsBroken,
    ::testing::Values(BrokenCase{"NoPoints", 0, true, true, false, "_pathPoints is empty"},
                      BrokenCase{"NoAgent", 2, false, true, false, "NavAgent"},
                      BrokenCase{"UnboundVariable", 2, true, false, false, "'reached'"},
                      BrokenCase{"EmptyEntry", 2, true, true, true, "entry 1"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
