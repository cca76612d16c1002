/*
 * Follows a run timer from its creation by a creator object, through deaths, restarts and scene
 * changes, to the finish that stores the best time and removes it. Simulated frames have a fixed
 * length, and the frame that loads a scene already counts, so expected times are the number of
 * frames times that length. The timer outlives scene loads, so a Ref taken early shows whether the
 * same one is still running. Best times go through the single preference key "Timer", which the
 * record label reads when its scene starts.
 */
#include "speedrun/speedrun_timer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_fixture.h"

using namespace platform;
using testing_support::RunTest;

class SpeedrunTimerTest : public RunTest {
  protected:
    /// Loads a level whose run lasts exactly `seconds` by its first frame: the timer is created
    /// in that frame and adds the frame time once.
    void StartRunOf(float seconds, const std::string& scene = "Level") {
        engine.GetTime().SetFrameTime(seconds);
        Load(scene);
    }
    std::string TimerLabel() { return Timer()->_timerText->Text(); }
};

// An empty stored value means that no best time has been saved, which is not the same as a saved
// 0. The writes field tells an untouched record from one rewritten with the same number.
struct BestTimeCase {
    const char* name;
    std::optional<float> stored;
    float run;
    float expected;
    int writes;
    const char* shownAfterwards;
};

void PrintTo(const BestTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeedrunTimerBestTime : public SpeedrunTimerTest,
                              public ::testing::WithParamInterface<BestTimeCase> {};

TEST_P(SpeedrunTimerBestTime, KeepsTheLowerTimeAndRemovesItselfAtTheFinish) {
    const BestTimeCase& c = GetParam();
    AddScene("Level", [this](Engine& e) { BuildLevel(e, 0); });
    AddScene("Menu", [this](Engine& e) { MakeRecordDisplay(e); });
    if (c.stored) engine.Prefs().SetFloat("Timer", *c.stored);
    // Tracing starts after the stored time is put in place, so that preparatory write leaves no
    // trace line.
    engine.GetLog().SetTracing(true);

    StartRunOf(c.run);
    ASSERT_NE(Timer(), nullptr);
    ASSERT_FLOAT_EQ(Timer()->GetTimeFloat(), c.run);
    TouchByPlayer(Finish());

    // No step has run since the touch: a finished timer must disappear from lookups immediately.
    EXPECT_EQ(Timer(), nullptr);
    EXPECT_TRUE(engine.Prefs().HasKey("Timer"));
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Timer"), c.expected);
    EXPECT_EQ(Writes("Timer"), c.writes);

    // The menu is loaded only after the finish, because the label takes its text from the
    // preferences at scene start.
    Load("Menu");
    EXPECT_EQ(engine.FindByName("Record")->GetComponent<TextLabel>()->Text(), c.shownAfterwards);
}

// Only a strictly lower time replaces the record, so an equal run writes nothing. A stored 0
// counts as no record, otherwise no run could beat it: 500 s is accepted and shows as 8 * 60 + 20,
// "08:20".
INSTANTIATE_TEST_SUITE_P(
    SpeedrunTimer, SpeedrunTimerBestTime,
    ::testing::Values(BestTimeCase{"FirstFinishEver", std::nullopt, 83.4f, 83.4f, 1, "01:23"},
                      BestTimeCase{"SlowerRun", 75.5f, 80.0f, 75.5f, 0, "01:15"},
                      BestTimeCase{"FasterRun", 75.5f, 60.0f, 60.0f, 1, "01:00"},
                      BestTimeCase{"EqualRun", 75.5f, 75.5f, 75.5f, 0, "01:15"},
                      BestTimeCase{"RunOfZeroStillReadsAsNone", std::nullopt, 0.0f, 0.0f, 1,
                                   "00:00"},
                      BestTimeCase{"AnyRunBeatsAStoredZero", 0.0f, 500.0f, 500.0f, 1, "08:20"}),
    [](const ::testing::TestParamInfo<BestTimeCase>& p) { return p.param.name; });

TEST_F(SpeedrunTimerTest, StandsStillFromADeathUntilTheRestartedLevelIsActive) {
    AddScene("Level", [this](Engine& e) { BuildLevel(e); });
    StartRunOf(0.25f);
    Ref<SpeedrunTimer> timer = Timer();
    // The loading frame gave 0.25 s and 167 more frames add 41.75 s, which makes 42.
    engine.RunFrames(167);
    ASSERT_FLOAT_EQ(timer->GetTimeFloat(), 42.0f);

    KillPlayer();
    engine.RunFor(4.5);  // most of the death listener's 5 s delay
    EXPECT_FLOAT_EQ(timer->GetTimeFloat(), 42.0f);
    EXPECT_EQ(TimerLabel(), "00:42");

    // About half a second of the delay is left, so two or so frames should do. The limit of 8
    // keeps a restart that never comes from hanging the test, and stopping at the pending load
    // allows a look at the timer before the level is replaced.
    for (int i = 0; i < 8 && !engine.LoadPending(); ++i)
        engine.Step();  // the delay ends and the restart is requested
    ASSERT_TRUE(engine.LoadPending());
    EXPECT_FLOAT_EQ(timer->GetTimeFloat(), 42.0f);
    EXPECT_EQ(TimerLabel(), "00:42");
    engine.Step();  // the reloaded level becomes active: the time goes on from where it stood
    // The old reference is still alive and is also what a lookup finds, so the timer survived the
    // reload and the new level's creator did not replace it.
    ASSERT_TRUE(timer);
    EXPECT_EQ(Timer(), timer.Get());
    EXPECT_FLOAT_EQ(timer->GetTimeFloat(), 42.25f);

    // Attached to the reloaded level's death listener, not only to the removed one.
    engine.RunFrames(3);
    KillPlayer();
    // Ten frames are 2.5 s, short of the death delay, so no second restart gets mixed in. The time
    // stays at 42.25 + 3 * 0.25 = 43.
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(timer->GetTimeFloat(), 43.0f);
    EXPECT_EQ(TimerLabel(), "00:43");
    // The only error is the coin keeper's usual line at a restart.
    EXPECT_EQ(Errors(), std::vector<std::string>{"There are more than 2 instances of CoinManager "
                                                 "which is not supported. Object deleted:Coins"});
}

TEST_F(SpeedrunTimerTest, ACreatorInTheMenuStartsTheRunAndTheTimerAttachesToEachLevel) {
    AddScene("Menu", [this](Engine& e) {
        // Two creators in one scene must still end up with a single timer.
        MakeTimerCreator(e, TimerTemplate(), "CreatorA");
        MakeTimerCreator(e, TimerTemplate(), "CreatorB");
        MakeRecordDisplay(e);
    });
    AddScene("Level", [this](Engine& e) { BuildLevel(e); });
    engine.GetTime().SetFrameTime(0.5f);

    Load("Menu");
    ASSERT_EQ(engine.FindAllComponents<SpeedrunTimer>().size(), 1u);
    Ref<SpeedrunTimer> timer = Timer();
    engine.RunFrames(3);
    // One loading frame and three more at 0.5 s make 2.
    EXPECT_FLOAT_EQ(timer->GetTimeFloat(), 2.0f);

    Load("Level");  // the level's own creator finds the living timer
    EXPECT_EQ(engine.FindAllComponents<SpeedrunTimer>().size(), 1u);
    EXPECT_EQ(Timer(), timer.Get());
    EXPECT_FLOAT_EQ(timer->GetTimeFloat(), 2.5f);

    TouchByPlayer(Finish());
    // The reference turns false once the timer has removed itself, while the stored time remains.
    EXPECT_FALSE(timer);
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Timer"), 2.5f);

    Load("Menu");  // a new run from 0
    ASSERT_NE(Timer(), nullptr);
    EXPECT_FLOAT_EQ(Timer()->GetTimeFloat(), 0.5f);
    EXPECT_EQ(engine.FindByName("Record")->GetComponent<TextLabel>()->Text(), "00:02");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SpeedrunTimerTest, EveryLevelsFinishCompetesForTheOneBestTime) {
    AddScene("Level1", [this](Engine& e) { BuildLevel(e); });
    AddScene("Level2", [this](Engine& e) { BuildLevel(e); });

    StartRunOf(120.0f, "Level1");
    TouchByPlayer(Finish());
    StartRunOf(200.0f, "Level2");  // a fresh timer: had the first lived on it would read 320
    ASSERT_FLOAT_EQ(Timer()->GetTimeFloat(), 200.0f);
    TouchByPlayer(Finish());

    // The second finish is slower, and both levels share one key, so 120 stays.
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Timer"), 120.0f);
}

TEST_F(SpeedrunTimerTest, WithoutADeathListenerOrFinishTheRunGoesOnIntoTheNextScene) {
    AddScene("Bare", [this](Engine& e) {
        MakeTouchingPlayer(e);
        MakeTimerCreator(e);
    });
    // This level has no creator of its own, so a timer found in it can only have come from the
    // scene before.
    AddScene("Level", [this](Engine& e) { BuildLevel(e, 1, /*withCreator=*/false); });
    engine.GetTime().SetFrameTime(0.5f);
    Load("Bare");
    // Nothing in this scene passes the death on to the timer, so it keeps counting: 0.5 + 3 * 0.5
    // = 2.
    KillPlayer();
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(Timer()->GetTimeFloat(), 2.0f);

    Load("Level");
    TouchByPlayer(Finish());
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("Timer"), 2.5f);
    EXPECT_TRUE(Errors().empty());
}

class SpeedrunTimerRounding : public SpeedrunTimerTest,
                              public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(SpeedrunTimerRounding, GetTimeIntRoundsAHalfToTheEvenNeighbour) {
    AddScene("Level", [this](Engine& e) { BuildLevel(e); });
    StartRunOf(GetParam().first);
    EXPECT_EQ(Timer()->GetTimeInt(), GetParam().second);
}

// Adding a half and cutting off would turn 2.5 into 3 and 0.5 into 1; rounding to even gives 2 and
// 0. The values 2.4 and 2.6 show that other fractions go to the nearest number.
INSTANTIATE_TEST_SUITE_P(SpeedrunTimer, SpeedrunTimerRounding,
                         ::testing::Values(std::pair{2.5f, 2}, std::pair{3.5f, 4},
                                           std::pair{2.6f, 3}, std::pair{0.5f, 0},
                                           std::pair{2.4f, 2}));

TEST_F(SpeedrunTimerTest, ARemovedTimerHearsNoDeathFinishOrSceneChange) {
    AddScene("Level", [this](Engine& e) { BuildLevel(e, 1, /*withCreator=*/false); });
    AddScene("Start", [this](Engine& e) {
        BuildLevel(e, 1);
        MakeRecordDisplay(e);
    });
    Load("Start");
    Timer()->DestroyTimer();
    // The step lets the removed timer be freed before the events below, so a listener left behind
    // would be called for an object that is gone.
    engine.Step();  // freed

    KillPlayer();
    TouchByPlayer(Finish());
    Load("Level");
    TouchByPlayer(Finish());

    // Both finishes would have stored a time if the timer had still been listening, so the missing
    // key covers the old scene and the new one.
    EXPECT_FALSE(engine.Prefs().HasKey("Timer"));
    EXPECT_EQ(Timer(), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SpeedrunTimerTest, ResetTimerStartsTheCountAgainFromZero) {
    AddScene("Level", [this](Engine& e) { BuildLevel(e); });
    StartRunOf(1.0f);
    engine.RunFrames(4);
    // The count stands at 5 here; after the reset a single frame of 1 s must bring it to 1, not 6.
    Timer()->ResetTimer();
    engine.Step();
    EXPECT_FLOAT_EQ(Timer()->GetTimeFloat(), 1.0f);
    EXPECT_EQ(TimerLabel(), "00:01");
}

// The errors are the complete expected log, in order.
struct BadTemplateCase {
    const char* name;
    PrefabRef prefab;
    std::vector<std::string> errors;
};

void PrintTo(const BadTemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeedrunTimerBadTemplate : public SpeedrunTimerTest,
                                 public ::testing::WithParamInterface<BadTemplateCase> {};

TEST_P(SpeedrunTimerBadTemplate, IsReportedAndNothingBreaks) {
    AddScene("Level", [this](Engine& e) {
        BuildLevel(e, 1, /*withCreator=*/false);
        MakeTimerCreator(e, GetParam().prefab);
    });
    Load("Level");
    // The frames, the death and the finish exercise the timer without its label. As the whole log
    // is compared, a message repeated per frame would fail too.
    engine.RunFrames(2);
    KillPlayer();
    TouchByPlayer(Finish());
    EXPECT_EQ(Errors(), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    SpeedrunTimer, SpeedrunTimerBadTemplate,
    ::testing::Values(
        BadTemplateCase{"NoTemplate",
                        nullptr,
                        {"STimerCreator on 'TimerCreator': _timerPrefab is not set; no run timer "
                         "is created"}},
        BadTemplateCase{"NoLabel",
                        std::make_shared<BuiltPrefab>("Bare",
                                                      [](Engine& e) {
                                                          SceneObject* o = e.CreateObject("Bare");
                                                          o->AddComponent<SpeedrunTimer>();
                                                          return o;
                                                      }),
                        {"SpeedrunTimer on 'Bare': _timerText is not set; the run time is counted "
                         "but not shown"}},
        BadTemplateCase{"TimerBelowTheRoot",
                        std::make_shared<BuiltPrefab>("Nested",
                                                      [](Engine& e) {
                                                          // The timer sits on a child of the prefab's root and
                                                          // must still be set up, which its own error with the
                                                          // path 'Nested/Inner' proves.
                                                          SceneObject* o = e.CreateObject("Nested");
                                                          e.CreateObject("Inner", o)
                                                              ->AddComponent<SpeedrunTimer>();
                                                          return o;
                                                      }),
                        {"SpeedrunTimer on 'Nested/Inner': _timerText is not set; the run time is "
                         "counted but not shown"}}),
    [](const ::testing::TestParamInfo<BadTemplateCase>& p) { return p.param.name; });
