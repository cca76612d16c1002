/*
 * Checks when SceneController raises its two events and when a scene change really happens. SetUp
 * registers five scenes whose builders count their runs, apply `configure` and record the events
 * in `watch`. A change passes through two stages: the controller raises OnSceneChange and requests
 * the load, then the next engine step swaps the scene. Tests therefore look at LoadPending after
 * the call and at ActiveScene one step later. Since `configure` applies to whichever scene is
 * built next, some tests clear it once the first scene is up.
 */
#include "level/scene_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/engine_fixture.h"

using namespace platform;

/// Five scenes, "S0".."S4", each holding a controller on "Controller"; `configure` sets the
/// controller up as the scene data would.
class SceneControllerTest : public testing_support::EngineTest {
  protected:
    // Builds per scene index. A 2 reveals a reload and a 0 proves that a scene was never entered,
    // which the active scene alone would not show.
    std::vector<int> builds = std::vector<int>(5, 0);
    // Runs inside the builder, right after the component is added and before its OnSceneStarted is
    // raised. When empty, the controller keeps its defaults.
    std::function<void(SceneController&)> configure;
    testing_support::EventWatch watch;
    /// Whether a load was pending each time OnSceneChange was raised.
    std::vector<bool> pendingAtChange;

    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            AddScene("S" + std::to_string(i), [this, i](Engine& e) {
                ++builds[static_cast<std::size_t>(i)];
                auto* sc = e.CreateObject("Controller")->AddComponent<SceneController>();
                if (configure) configure(*sc);
                watch.Watch(sc->OnSceneStarted, "started");
                sc->OnSceneChange.AddListener(nullptr, [this, &e] {
                    watch.Record("change");
                    // Read inside the listener, because by the time the call returns the request
                    // has been made and the order can no longer be seen.
                    pendingAtChange.push_back(e.LoadPending());
                });
            });
        }
    }
    // Looks the controller up afresh on each call, since a scene change replaces it. It
    // dereferences the result, so a scene must be loaded; do not keep the reference across a
    // change.
    SceneController& Controller() { return *engine.FindComponent<SceneController>(); }
};

TEST_F(SceneControllerTest, WithoutTheAutomaticChangeOnlyOnSceneStartedHappens) {
    configure = [](SceneController& sc) {
        // An index and a delay alone must not start anything. Five seconds is well past the delay
        // of 1, so a change that ignored the switch would show up.
        sc._sceneIndex = 2;
        sc._time = 1;
    };
    Load("S0");
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"started"}));
    engine.RunFor(5);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"started"}));
    EXPECT_EQ(engine.ActiveScene().buildIndex, 0);
    EXPECT_EQ(builds[0], 1);
}

class SceneControllerAutomatic : public SceneControllerTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(SceneControllerAutomatic, ChangeComesFromTheRoutineNeverFromTheFirstFrameStep) {
    const int time = GetParam();
    configure = [time](SceneController& sc) {
        sc._changeSceneAfterTime = true;
        sc._sceneIndex = 3;
        sc._time = time;
    };
    Load("S0");
    // Load has already run the first frame, so the delay is measured from the end of that frame.
    const double startedAt = engine.GetTime().SinceStart();
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"started"}));
    EXPECT_FALSE(engine.LoadPending()) << "not inside the first-frame step, even for 0 seconds";

    // Runs until the change is asked for; it must come at the first frame at or past the delay.
    while (!engine.LoadPending() && engine.GetTime().SinceStart() < 10)
        engine.Step();
    const double waited = engine.GetTime().SinceStart() - startedAt;
    // A negative delay counts as zero. With 2 the wait must lie between 2 s and 2 s plus one
    // frame; with 0 or -3, between 0 and one frame. The 1e-6 absorbs rounding in the summed frame
    // times.
    EXPECT_GE(waited, std::max(time, 0) - 1e-6);
    EXPECT_LT(waited, std::max(time, 0) + engine.GetTime().FrameTime() + 1e-6);
    EXPECT_GT(engine.GetTime().FrameCount(), 1u);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"started", "change"}));
    EXPECT_EQ(pendingAtChange, std::vector<bool>{false}) << "OnSceneChange before the request";

    // The loop stopped with the load still pending; this step carries it out.
    engine.Step();
    EXPECT_EQ(engine.ActiveScene(), (SceneInfo{"S3", 3}));
}

INSTANTIATE_TEST_SUITE_P(Delays, SceneControllerAutomatic, ::testing::Values(0, -3, 2));

TEST_F(SceneControllerTest, RunningAutomaticChangeKeepsTheValuesItStartedWith) {
    configure = [](SceneController& sc) {
        sc._changeSceneAfterTime = true;
        sc._sceneIndex = 2;
        sc._time = 1;
    };
    Load("S0");
    // Written after the routine has started. If it read the fields again when the delay ran out,
    // it would still be waiting at 1 s, or would go to S4.
    Controller()._time = 100;
    Controller()._sceneIndex = 4;
    engine.RunFor(1.0);
    engine.Step();
    EXPECT_EQ(engine.ActiveScene().buildIndex, 2);
}

TEST_F(SceneControllerTest, OnSceneStartedListenersRunBeforeTheAutomaticChangeTakesItsValues) {
    configure = [](SceneController& sc) {
        sc._changeSceneAfterTime = true;
        sc._sceneIndex = 2;
        sc._time = 1;
        // Overwrites both fields while OnSceneStarted is being raised. Had the routine taken its
        // values earlier, it would wait 1 s and head for S2.
        sc.OnSceneStarted.AddListener(&sc, [&sc] {
            sc._sceneIndex = 4;
            sc._time = 0;
        });
    };
    Load("S0");
    // Without this, S4 would be built with the automatic change switched on as well.
    configure = nullptr;
    // The first step lets the zero delay run out and requests the load; the second performs it.
    engine.Step();
    engine.Step();
    EXPECT_EQ(engine.ActiveScene().buildIndex, 4);
}

TEST_F(SceneControllerTest, AutomaticChangeEndsWithItsObject) {
    configure = [](SceneController& sc) {
        sc._changeSceneAfterTime = true;
        sc._sceneIndex = 2;
        sc._time = 2;
    };
    Load("S0");
    Controller().ChangeSceneInt(1);  // another change replaces the scene first
    // S1 must not get an automatic change of its own, or that one would build S2 after 2 s and
    // spoil the count below.
    configure = nullptr;
    engine.Step();
    // Drops the events of S0 and of S1 starting, so anything recorded from here on would come from
    // the old routine or a new change.
    watch.Clear();
    // Outlasts the 2 s delay that was running in S0 when its controller went away.
    engine.RunFor(5);
    EXPECT_EQ(engine.ActiveScene().buildIndex, 1);
    EXPECT_TRUE(watch.Fired().empty());
    EXPECT_EQ(builds[2], 0);
}

struct ChangeCase {
    const char* name;
    // Takes the controller as an argument because the instance does not exist until the test has
    // loaded its scene.
    std::function<void(SceneController&)> call;
    SceneInfo expected;
};

class SceneControllerChange : public SceneControllerTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SceneControllerChange, RaisesOnSceneChangeOnceThenRequestsTheLoad) {
    // Starts from S3 and asks the engine directly, so no change event is involved. A restart is
    // then expected to give S3, which differs from the first scene, and the other cases must leave
    // it.
    engine.RequestLoad(3);
    engine.Step();
    watch.Clear();
    GetParam().call(Controller());
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"change"}));
    EXPECT_EQ(pendingAtChange, std::vector<bool>{false});
    EXPECT_TRUE(engine.LoadPending());
    EXPECT_EQ(engine.ActiveScene().buildIndex, 3) << "the load waits for the next frame";
    engine.Step();
    EXPECT_EQ(engine.ActiveScene(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SceneControllerChange,
    ::testing::Values(
        ChangeCase{"RestartScene", [](SceneController& sc) { sc.RestartScene(); }, {"S3", 3}},
        ChangeCase{"ByName", [](SceneController& sc) { sc.ChangeScene("S1"); }, {"S1", 1}},
        ChangeCase{"ByIndex", [](SceneController& sc) { sc.ChangeSceneInt(4); }, {"S4", 4}},
        ChangeCase{"EntryPointRestart",
                   [](SceneController& sc) {
                       // Reaches the method by name through the registry. The names are plain
                       // strings, so renaming the class or the method breaks this at run time, not
                       // at compile time.
                       Registry::Global()
                           .Find("SceneController")
                           ->FindMethod("RestartScene")
                           ->invoke(sc, Arg{});
                   },
                   {"S3", 3}},
        ChangeCase{"EntryPointByName",
                   [](SceneController& sc) {
                       // The scene name travels inside the Arg as a std::string.
                       Registry::Global()
                           .Find("SceneController")
                           ->FindMethod("ChangeScene")
                           ->invoke(sc, Arg{std::string("S0")});
                   },
                   {"S0", 0}},
        ChangeCase{"EntryPointByIndex",
                   [](SceneController& sc) {
                       // The Arg holds an int here, matching the index that ChangeSceneInt takes.
                       Registry::Global()
                           .Find("SceneController")
                           ->FindMethod("ChangeSceneInt")
                           ->invoke(sc, Arg{2});
                   },
                   {"S2", 2}}),
    [](const ::testing::TestParamInfo<ChangeCase>& p) { return std::string(p.param.name); });

TEST_F(SceneControllerTest, RestartRebuildsTheSameScene) {
    engine.RequestLoad(3);
    engine.Step();
    Controller().RestartScene();
    engine.Step();
    // One build from the request above and one from the restart; the active index alone would be 3
    // even if nothing had been rebuilt.
    EXPECT_EQ(builds[3], 2);
    EXPECT_EQ(engine.ActiveScene().buildIndex, 3);
}

TEST_F(SceneControllerTest, TwoCallsInOneFrameRaiseTwiceAndTheLastLoadWins) {
    Load("S0");
    watch.Clear();
    Controller().ChangeSceneInt(2);
    Controller().ChangeScene("S1");
    EXPECT_EQ(watch.Count("change"), 2);
    engine.Step();
    EXPECT_EQ(engine.ActiveScene().buildIndex, 1);
    // The first request is replaced before it is carried out, so S2 is not even built in passing.
    EXPECT_EQ(builds[2], 0);
}

TEST_F(SceneControllerTest, UnknownSceneIsPassedOnAndTheSceneStays) {
    Load("S0");
    watch.Clear();
    Controller().ChangeScene("Missing");
    // Valid indices run from 0 to 4, so 9 is as unknown as the name before it.
    Controller().ChangeSceneInt(9);
    EXPECT_EQ(watch.Count("change"), 2) << "the controller checks nothing itself";
    // One error for each refused request. No load stays behind, so the step below leaves S0 as it
    // was, without a rebuild.
    EXPECT_EQ(Errors().size(), 2u);
    engine.Step();
    EXPECT_EQ(engine.ActiveScene().buildIndex, 0);
    EXPECT_EQ(builds[0], 1);
}
