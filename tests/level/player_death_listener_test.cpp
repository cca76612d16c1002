/*
 * Checks a component that turns the player's death into two events, one at once and one after a
 * delay. It looks the player up at its creation, which in a scene load sees the whole built scene,
 * and subscribes to the health in its first frame. On a death it raises OnDeath, then frees the
 * cursor if told to, and then waits out its timer as a routine before raising
 * AfterTimerAfterDeath. The fixture records both events in one list, so their order can be
 * compared, and notes the engine time of the second.
 */
#include "level/player_death_listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/scene_controller.h"
#include "support/engine_fixture.h"

using namespace platform;

// Each build of "Level" makes a new player and listener and attaches the recording again, so the
// records run on across a reload.
class PlayerDeathListenerTest : public testing_support::EngineTest {
  protected:
    // Sets the listener's fields while the scene is being built. It must be assigned before Load;
    // left empty, the component keeps its defaults.
    std::function<void(PlayerDeathListener&)> configure;
    testing_support::EventWatch watch;
    std::vector<double> afterTimerAt;
    // Counts how often "Level" was built, which is how a restart is noticed.
    int builds = 0;

    void SetUp() override {
        AddScene("Level", [this](Engine& e) {
            ++builds;
            MakePlayer(e);
            auto* dl = e.CreateObject("Listener")->AddComponent<PlayerDeathListener>();
            if (configure) configure(*dl);
            watch.Watch(dl->OnDeath, "death");
            dl->AfterTimerAfterDeath.AddListener(nullptr, [this, &e] {
                watch.Record("after");
                afterTimerAt.push_back(e.GetTime().SinceStart());
            });
        });
        AddScene("Other", [](Engine& e) { e.CreateObject("Empty"); });
    }
    // Looked up on each call, as a reload replaces the objects. Both helpers dereference the
    // result, so the scene must hold what they ask for.
    Health& PlayerHealth() { return *engine.FindWithTag("Player")->GetComponent<Health>(); }
    PlayerDeathListener& Listener() { return *engine.FindComponent<PlayerDeathListener>(); }
};

TEST_F(PlayerDeathListenerTest, DefaultsRaiseOnDeathAtOnceAndTheSecondEventFiveSecondsLater) {
    Load("Level");
    EXPECT_EQ(Listener().PlayerHealth().Get(), &PlayerHealth());
    // Hidden and locked beforehand, so that a cursor freed by mistake would show.
    engine.GetCursor().SetVisible(false);
    engine.GetCursor().SetLock(CursorLock::Locked);
    const double diedAt = engine.GetTime().SinceStart();
    // Damage raises the death inside the call, so OnDeath is recorded without another step.
    PlayerHealth().ApplyDamage(100, {});
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"death"}));
    EXPECT_FALSE(engine.GetCursor().Visible()) << "the cursor is left alone by default";
    EXPECT_EQ(engine.GetCursor().Lock(), CursorLock::Locked);

    // Twice the delay, which leaves time for an unwanted second round to show up.
    engine.RunFor(10);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"death", "after"}));
    ASSERT_EQ(afterTimerAt.size(), 1u);
    // The routine resumes in a frame, so the event comes at 5 s or up to one frame later. The
    // small allowance covers rounding in the summed frame times.
    EXPECT_GE(afterTimerAt[0] - diedAt, 5.0 - 1e-6);
    EXPECT_LT(afterTimerAt[0] - diedAt, 5.0 + engine.GetTime().FrameTime());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerDeathListenerTest, CursorIsFreedAfterTheOnDeathListenersAndBeforeTheDelay) {
    configure = [](PlayerDeathListener& dl) { dl._showMouseAfterDeath = true; };
    Load("Level");
    engine.GetCursor().SetVisible(false);
    engine.GetCursor().SetLock(CursorLock::Locked);
    bool hiddenDuringOnDeath = false;
    // Reads the cursor from inside the event. Finding it still hidden and locked shows that it is
    // freed after the listeners have run.
    Listener().OnDeath.AddListener(nullptr, [&] {
        hiddenDuringOnDeath =
            !engine.GetCursor().Visible() && engine.GetCursor().Lock() == CursorLock::Locked;
    });
    PlayerHealth().ApplyDamage(100, {});
    EXPECT_TRUE(hiddenDuringOnDeath);
    EXPECT_TRUE(engine.GetCursor().Visible());
    EXPECT_EQ(engine.GetCursor().Lock(), CursorLock::None);
    // No step has run since the death, so the cursor was freed without waiting for the delay.
    EXPECT_EQ(watch.Count("after"), 0);
}

// Covers both ways a death can come about: health set to 0, which is noticed in the next frame,
// and damage, which raises the death inside the call. Either way the second event needs a routine
// pass that comes after the death.
TEST_F(PlayerDeathListenerTest, ZeroTimerStillWaitsForALaterFrame) {
    configure = [](PlayerDeathListener& dl) { dl._timer = 0; };
    Load("Level");
    // Death noticed by the health's own frame check: the routine starts in the frame hooks and
    // must not be resumed by the routine pass of that same frame.
    PlayerHealth().SetCurrentHealth(0);
    engine.Step();
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"death"}));
    engine.Step();
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"death", "after"}));

    // Death by damage between frames: the next frame's routine pass resumes it.
    PlayerHealth().SetCurrentHealth(10);
    // Brings the player back with 10 health and gives the health check a frame to see it, so that
    // the next 10 damage counts as a new death.
    engine.Step();
    PlayerHealth().ApplyDamage(10, {});
    EXPECT_EQ(watch.Count("after"), 1);
    engine.Step();
    EXPECT_EQ(watch.Count("after"), 2);
}

// The load takes the listener away, and its waiting routine with it. The run of 10 s is twice the
// default delay, so a routine that lived on would have been recorded.
TEST_F(PlayerDeathListenerTest, LoadFromAnOnDeathListenerMeansAfterTimerNeverComes) {
    Load("Level");
    Listener().OnDeath.AddListener(nullptr, [this] { engine.RequestLoad("Other"); });
    PlayerHealth().ApplyDamage(100, {});
    engine.RunFor(10);
    EXPECT_EQ(engine.ActiveScene().name, "Other");
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"death"}));
}

// The first death comes at about 0 s and the second at about 1 s, so with a delay of 2 s the
// second events are due at about 2 s and 3 s. A shared timer would have dropped or moved one of
// them.
TEST_F(PlayerDeathListenerTest, EachDeathHasItsOwnDelay) {
    configure = [](PlayerDeathListener& dl) { dl._timer = 2; };
    Load("Level");
    const double first = engine.GetTime().SinceStart();
    PlayerHealth().ApplyDamage(100, {});
    engine.RunFor(1);
    // The health has to rise above 0 again, or the damage below would not be a new death.
    PlayerHealth().SetCurrentHealth(50);
    engine.Step();
    const double second = engine.GetTime().SinceStart();
    PlayerHealth().ApplyDamage(100, {});
    engine.RunFor(3);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"death", "death", "after", "after"}));
    ASSERT_EQ(afterTimerAt.size(), 2u);
    EXPECT_NEAR(afterTimerAt[0] - first, 2, 0.02);
    EXPECT_NEAR(afterTimerAt[1] - second, 2, 0.02);
}

TEST_F(PlayerDeathListenerTest, DeactivatedDuringTheDelayNeverRaisesTheSecondEvent) {
    Load("Level");
    PlayerHealth().ApplyDamage(100, {});
    engine.RunFor(1);
    // One second into the delay of 5 s. The 6 s after it go well past the moment the event was
    // due.
    Listener().Object().SetActive(false);
    engine.RunFor(6);
    EXPECT_EQ(watch.Count("after"), 0);
}

TEST_F(PlayerDeathListenerTest, AfterTimerWiredToRestartReloadsTheLevel) {
    // Runs on each build, so the reloaded listener gets its restart wiring as well.
    configure = [](PlayerDeathListener& dl) {
        auto* sc = dl.Object().AddComponent<SceneController>();
        // The action receives its target as the base type Lifetime. The cast down is valid because
        // the target given here is the SceneController itself.
        dl.AfterTimerAfterDeath.AddWired(
            {Ref<Lifetime>(sc),
             [](Lifetime& t) { static_cast<SceneController&>(t).RestartScene(); },
             "Listener RestartScene"});
    };
    Load("Level");
    PlayerHealth().ApplyDamage(1000, {});
    // 4.9 s is just short of the 5 s delay, so nothing has reloaded; 0.2 s more goes past it.
    engine.RunFor(4.9);
    EXPECT_EQ(builds, 1);
    engine.RunFor(0.2);
    // The restart requests a load that a step carries out, so one more step makes sure that it has
    // happened.
    engine.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(PlayerHealth().CurrentHealth(), 100.0f) << "a new player";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerDeathListenerTest, PlayerBuiltAfterTheListenerInTheSameSceneIsFound) {
    AddScene("ListenerFirst", [](Engine& e) {
        // No player exists yet at this point of the builder, so a lookup made right here would
        // find nothing.
        e.CreateObject("Listener")->AddComponent<PlayerDeathListener>();
        SceneObject* p = e.CreateObject("Player");
        p->SetTag("Player");
        p->AddComponent<Health>();
    });
    Load("ListenerFirst");
    EXPECT_TRUE(Listener().PlayerHealth());
    EXPECT_TRUE(Errors().empty());
}

// The player the listener hears is the one tagged at its creation: a tag that moves to another
// object before the first frame does not take the listener with it.
TEST_F(PlayerDeathListenerTest, HearsThePlayerFoundAtCreation) {
    SceneObject* first = MakePlayer(engine, "First");
    auto* listener = engine.CreateObject("Listener")->AddComponent<PlayerDeathListener>();
    watch.Watch(listener->OnDeath, "death");
    // Moves the tag after the listener was created but before its first frame. A lookup made in
    // that frame would pick the second object.
    first->SetTag("Untagged");
    SceneObject* second = MakePlayer(engine, "Second");
    engine.Step();  // the first frame subscribes
    EXPECT_EQ(listener->PlayerHealth().Get(), first->GetComponent<Health>());

    // Kills the wrongly placed candidate first: no event may come from it. The same damage to the
    // first object then shows that the listener does hear deaths.
    second->GetComponent<Health>()->ApplyDamage(1000, {});
    engine.Step();
    EXPECT_TRUE(watch.Fired().empty());
    first->GetComponent<Health>()->ApplyDamage(1000, {});
    engine.Step();
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"death"}));
}

// A scene that lacks something the listener needs, with the text its error must contain; the name
// becomes the test's suffix.
struct MissingCase {
    const char* name;
    std::function<void(Engine&)> build;
    const char* missing;
};

// Does without the fixture above, whose scene always has a complete player.
class PlayerDeathListenerMissing : public testing_support::EngineTest,
                                   public ::testing::WithParamInterface<MissingCase> {};

TEST_P(PlayerDeathListenerMissing, ErrorNamesTheComponentAndObjectAndNothingBreaks) {
    AddScene("Broken", [](Engine& e) {
        // GetParam is a static function, so the builder can call it without capturing the test.
        GetParam().build(e);
        e.CreateObject("Listener")->AddComponent<PlayerDeathListener>();
    });
    Load("Broken");
    // Asserted, because the next line reads the first error. It also means that one cause gives
    // one message.
    ASSERT_EQ(Errors().size(), 1u);
    const std::string error = Errors()[0];
    EXPECT_NE(error.find("PlayerDeathListener on 'Listener'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().missing), std::string::npos) << error;
    engine.RunFor(1);
    // Some of the scenes have no such object, or no health on it. Where there is one, its death
    // must neither crash nor raise another error.
    if (SceneObject* p = engine.FindByName("Player"))
        if (Health* h = p->GetComponent<Health>()) h->ApplyDamage(1000, {});
    // Longer than the default delay of 5 s, so a routine started by that death would have finished
    // too.
    engine.RunFor(6);
    EXPECT_EQ(Errors().size(), 1u);
}

// The first cases fail at the lookup and must name the tag: being called "Player" is not enough,
// and an inactive object is not found. The later ones find the player and must name the missing
// Health instead.
INSTANTIATE_TEST_SUITE_P(
    Scenes, PlayerDeathListenerMissing,
    ::testing::Values(
        MissingCase{"NoPlayer", [](Engine&) {}, "\"Player\""},
        MissingCase{"PlayerUntagged",
                    [](Engine& e) { e.CreateObject("Player")->AddComponent<Health>(); },
                    "\"Player\""},
        MissingCase{"PlayerInactive",
                    [](Engine& e) {
                        SceneObject* p = e.CreateObject("Player");
                        p->SetTag("Player");
                        p->AddComponent<Health>();
                        p->SetActive(false);
                    },
                    "\"Player\""},
        MissingCase{"NoHealth", [](Engine& e) { e.CreateObject("Player")->SetTag("Player"); },
                    "Health"},
        MissingCase{"HealthOnAChildOnly",
                    [](Engine& e) {
                        SceneObject* p = e.CreateObject("Player");
                        p->SetTag("Player");
                        // The second argument makes this object a child of the player. Health
                        // there does not count, since it is expected on the tagged object itself.
                        e.CreateObject("Body", p)->AddComponent<Health>();
                    },
                    "Health"}),
    [](const ::testing::TestParamInfo<MissingCase>& p) { return std::string(p.param.name); });
