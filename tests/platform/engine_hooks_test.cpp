/*
 * Checks which hooks a component gets, in which order, and when it gets none. Most tests drive the
 * engine by whole frames and compare the shared log with a full list, so an extra hook fails as
 * surely as a missing one. Starting goes in stages: OnCreate needs an active object, OnEnabled
 * also an enabled component, and OnFirstFrame waits for the next frame to begin. Other tests cover
 * hooks that throw, contacts between colliders, and the cap on physics steps in a long frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;
using testing_support::HookLog;
using testing_support::Recorder;
using Hooks = std::vector<std::string>;

class EngineHooks : public testing_support::RecorderTest {
  protected:
    /// A kept object that writes "notice" to the log at every scene change.
    void AddNoticeWatcher() {
        // K owns the listener and is kept, so the listener survives the loads; an object of a
        // scene would take it along when that scene goes.
        Recorder* k = AddRecorded(engine, log, "K");
        engine.KeepAcrossLoads(&k->Object());
        engine.SceneChanged().Connect(k, [this](SceneInfo, SceneInfo) { log.Add("notice"); });
    }
};

TEST_F(EngineHooks, SceneLoadCreatesEverythingThenNoticeThenFirstFrames) {
    bool cSeenFromA = false;
    AddScene("One", [&](Engine& e) {
        Recorder* a = AddRecorded(e, log, "A");
        AddRecorded(e, log, "B", &a->Object());
        AddRecorded(e, log, "C");
        a->react = [&](Recorder& self, std::string_view hook) {
            if (hook == "OnCreate") cSeenFromA = self.GetEngine().FindByName("C") != nullptr;
        };
    });
    AddScene("Two", [&](Engine& e) { AddRecorded(e, log, "D"); });
    AddNoticeWatcher();
    // Gets K past its own creation and first frame, so that only its tick hooks mix with those of
    // the scene.
    engine.Step();
    log.Clear();

    Load("One");
    // Each object is created and enabled before the next one; after the notice, each later kind of
    // hook runs over all objects in creation order. K is the oldest, so it comes first in the
    // ticks.
    EXPECT_EQ(log.Entries(),
              (Hooks{"A.OnCreate", "A.OnEnabled", "B.OnCreate", "B.OnEnabled", "C.OnCreate",
                     "C.OnEnabled", "notice", "A.OnFirstFrame", "B.OnFirstFrame", "C.OnFirstFrame",
                     "K.OnPhysicsStep", "A.OnPhysicsStep", "B.OnPhysicsStep", "C.OnPhysicsStep",
                     "K.OnFrame", "A.OnFrame", "B.OnFrame", "C.OnFrame"}));
    EXPECT_TRUE(cSeenFromA) << "the whole scene exists before its first creation hook";

    log.Clear();
    Load("Two");
    EXPECT_EQ(log.Entries(),
              (Hooks{"A.OnDisabled", "A.OnRemoved", "B.OnDisabled", "B.OnRemoved", "C.OnDisabled",
                     "C.OnRemoved", "D.OnCreate", "D.OnEnabled", "notice", "D.OnFirstFrame",
                     "K.OnPhysicsStep", "D.OnPhysicsStep", "K.OnFrame", "D.OnFrame"}));
}

TEST_F(EngineHooks, ComponentAddedBetweenFramesStartsBeforeItsFirstFrameHook) {
    Recorder* r = AddRecorded(engine, log, "R");
    EXPECT_EQ(log.Of("R"), (Hooks{"OnCreate", "OnEnabled"})) << "at once, inside AddComponent";
    engine.RunFrames(2);
    EXPECT_EQ(log.Of("R"), (Hooks{"OnCreate", "OnEnabled", "OnFirstFrame", "OnPhysicsStep",
                                  "OnFrame", "OnPhysicsStep", "OnFrame"}));
    EXPECT_EQ(r->frames, 2);
}

TEST_F(EngineHooks, InactiveObjectGetsNoHookUntilActivated) {
    SceneObject* parent = engine.CreateObject("P");
    parent->SetActive(false);
    // R's own object is active; the inactive parent alone holds back even the creation hook.
    Recorder* r = AddRecorded(engine, log, "R", parent);
    engine.RunFrames(3);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(r->IsActiveAndEnabled());

    // Both delayed hooks run inside this call, before the next frame.
    parent->SetActive(true);
    EXPECT_EQ(log.Of("R"), (Hooks{"OnCreate", "OnEnabled"}));
    engine.Step();
    EXPECT_EQ(log.Of("R"),
              (Hooks{"OnCreate", "OnEnabled", "OnFirstFrame", "OnPhysicsStep", "OnFrame"}));
}

// The ways to silence a component. The order must match the names in SwitchOffName, which uses the
// value as an index.
enum class SwitchOff { Component, Object, Parent };

class EngineSwitchOff : public EngineHooks,
                        public ::testing::WithParamInterface<std::tuple<SwitchOff, bool>> {
  protected:
    // Changes only the level the case names and leaves the other two on. The Parent case needs an
    // object that has a parent.
    void Set(Recorder& r, bool on) {
        switch (std::get<0>(GetParam())) {
            case SwitchOff::Component:
                r.SetEnabled(on);
                break;
            case SwitchOff::Object:
                r.Object().SetActive(on);
                break;
            case SwitchOff::Parent:
                r.Object().Parent()->SetActive(on);
                break;
        }
    }
};

TEST_P(EngineSwitchOff, NoTicksWhileOffAndFirstFrameHookComesOnceBeforeTheNextFrameHook) {
    const bool beforeFirstFrame = std::get<1>(GetParam());
    Recorder* r = AddRecorded(engine, log, "R", engine.CreateObject("P"));
    if (!beforeFirstFrame) engine.Step();

    Set(*r, false);
    engine.RunFrames(3);
    Set(*r, true);
    // The three frames while off add nothing. Switching back on adds OnEnabled but no second
    // OnCreate, and OnFirstFrame still waits for a frame if it has not run.
    Hooks expected = beforeFirstFrame
                         ? Hooks{"OnCreate", "OnEnabled", "OnDisabled", "OnEnabled"}
                         : Hooks{"OnCreate", "OnEnabled",  "OnFirstFrame", "OnPhysicsStep",
                                 "OnFrame",  "OnDisabled", "OnEnabled"};
    EXPECT_EQ(log.Of("R"), expected);

    log.Clear();
    engine.Step();
    EXPECT_EQ(log.Of("R"), beforeFirstFrame ? (Hooks{"OnFirstFrame", "OnPhysicsStep", "OnFrame"})
                                            : (Hooks{"OnPhysicsStep", "OnFrame"}));
}

// For example, the pair (Object, true) becomes ObjectBeforeFirstFrame.
std::string SwitchOffName(const ::testing::TestParamInfo<std::tuple<SwitchOff, bool>>& param) {
    const char* way[] = {"Component", "Object", "Parent"};
    return std::string(way[static_cast<int>(std::get<0>(param.param))]) +
           (std::get<1>(param.param) ? "BeforeFirstFrame" : "AfterStart");
}

INSTANTIATE_TEST_SUITE_P(Ways, EngineSwitchOff,
                         ::testing::Combine(::testing::Values(SwitchOff::Component,
                                                              SwitchOff::Object, SwitchOff::Parent),
                                            ::testing::Bool()),
                         SwitchOffName);

TEST_F(EngineHooks, SwitchedOnDuringFrameHooksWaitsForItsFirstFrameHookNextFrame) {
    Recorder* switcher = AddRecorded(engine, log, "S");
    Recorder* late = AddRecorded(engine, log, "L");
    late->SetEnabled(false);
    engine.Step();
    // S is older than L, so its frame hook runs first and L is enabled before its own turn comes.
    // L must still wait, since OnFirstFrame has to precede OnFrame.
    switcher->react = [late](Recorder&, std::string_view hook) {
        if (hook == "OnFrame") late->SetEnabled(true);
    };
    log.Clear();
    engine.Step();
    EXPECT_EQ(log.Of("L"), (Hooks{"OnEnabled"})) << "not started, so no frame hook this frame";
    switcher->react = nullptr;
    engine.Step();
    EXPECT_EQ(log.Of("L"), (Hooks{"OnEnabled", "OnFirstFrame", "OnPhysicsStep", "OnFrame"}));
}

TEST_F(EngineHooks, DisabledAtCreationIsCreatedButNotEnabled) {
    SceneObject* o = engine.CreateObject("O");
    // With the object inactive, AddComponent runs no hook yet, which leaves time to disable the
    // component before its creation hook.
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>(log, "R");
    r->SetEnabled(false);
    o->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(log.Of("R"), (Hooks{"OnCreate"}));
    r->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(log.Of("R"),
              (Hooks{"OnCreate", "OnEnabled", "OnFirstFrame", "OnPhysicsStep", "OnFrame"}));
}

TEST_F(EngineHooks, FailingHookIsLoggedAndTheFrameGoesOn) {
    Recorder* bad = AddRecorded(engine, log, "Bad");
    Recorder* good = AddRecorded(engine, log, "Good");
    bad->react = [](Recorder&, std::string_view hook) {
        // Thrown in both frames; the engine must catch it for each hook, or Good, which comes
        // after Bad, would miss its frames.
        if (hook == "OnFrame") throw std::runtime_error("boom");
    };
    engine.RunFrames(2);
    EXPECT_EQ(good->frames, 2);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().front().find("on 'Bad'"), std::string::npos) << Errors().front();
    EXPECT_NE(Errors().front().find("boom"), std::string::npos) << Errors().front();
}

TEST_F(EngineHooks, ContactsReachOnlyEnabledComponentsOnActiveObjects) {
    SceneObject* self = engine.CreateObject("Self");
    auto* trigger = self->AddComponent<BoxCollider>();
    Recorder* r = self->AddComponent<Recorder>(log, "R");
    auto* other = engine.CreateObject("Other")->AddComponent<SphereCollider>();
    engine.Step();
    // Delivers one begin and one end and returns what R heard. The log is cleared first, so each
    // call stands alone.
    auto contacts = [&] {
        log.Clear();
        platform::DeliverContact(*trigger, *other, true);
        platform::DeliverContact(*trigger, *other, false);
        return log.Of("R");
    };
    EXPECT_EQ(contacts(), (Hooks{"OnContactBegin", "OnContactEnd"}));
    r->SetEnabled(false);
    EXPECT_TRUE(contacts().empty());
    r->SetEnabled(true);
    self->SetActive(false);
    EXPECT_TRUE(contacts().empty());
    self->SetActive(true);
    // No step follows, so the memory behind other still exists when contacts uses it again.
    engine.Destroy(&other->Object());
    EXPECT_TRUE(contacts().empty()) << "a removed collider is no contact";
}

TEST_F(EngineHooks, ALongFrameRunsAtMostTheCappedPhysicsStepsAndDropsTheRest) {
    AddRecorded(engine, log, "R");
    engine.GetTime().SetFrameTime(1e6);
    engine.Step();
    auto steps = [&] {
        Hooks hooks = log.Of("R");
        // Counts over the whole log, which is not cleared between the frames, hence the cap plus
        // one at the end.
        return std::count(hooks.begin(), hooks.end(), "OnPhysicsStep");
    };
    EXPECT_EQ(steps(), Engine::kMaxPhysicsStepsPerFrame);
    // Exactly one physics step long: time carried over from the long frame would show as further
    // steps.
    engine.GetTime().SetFrameTime(engine.GetTime().PhysicsStepTime());
    engine.Step();
    EXPECT_EQ(steps(), Engine::kMaxPhysicsStepsPerFrame + 1)
        << "nothing of the long frame is left over";
}
