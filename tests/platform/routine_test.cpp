/*
 * Drives coroutines through an engine frame by frame and checks when they start, resume and end.
 * StartRoutine runs a body up to its first wait inside the call, and later steps resume it once
 * that wait is over. Each routine has an owner that can stop it and an object whose deactivation
 * or destruction ends it. Ticker counts resumptions while FrameGuard reports the release of the
 * coroutine frame, which tells an ended routine from one that is still waiting. The first step is
 * frame 1 at time 0, and the expected numbers count from there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;
using testing_support::HookLog;
using testing_support::Recorder;

namespace {

/// Sets a flag when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    // Points outside the coroutine frame, so the flag must outlive the routine: the destructor
    // writes through it.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

/// Records "<label>:<frame>" before the wait and after each of `rounds` 0-second waits.
Routine ZeroWaits(std::vector<std::string>& out, Engine& e, std::string label, int rounds) {
    // The label is a by-value parameter and is copied into the coroutine frame; out and e are
    // references and must stay valid until the last round.
    out.push_back(label + ":" + std::to_string(e.GetTime().FrameCount()));
    for (int i = 0; i < rounds; ++i) {
        co_await WaitSeconds{0};
        out.push_back(label + ":" + std::to_string(e.GetTime().FrameCount()));
    }
}

// Has no end of its own and stops only when its frame is destroyed, which also destroys the guard.
// The first increment comes after a wait, so ticks equals the number of resumptions and is still 0
// right after the start.
Routine Ticker(int& ticks, bool& frameDestroyed) {
    FrameGuard guard{&frameDestroyed};
    while (true) {
        co_await WaitFrame{};
        ++ticks;
    }
}

}  // namespace

class Routines : public testing_support::RecorderTest {
  protected:
    // Members, not locals: a routine still waiting when the test ends is torn down after it.
    std::vector<std::string> out;
    int ticks = 0;
    bool frameGone = false;
};

TEST_F(Routines, RunsAtOnceUpToItsFirstWait) {
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();
    RoutineHandle h = r->StartRoutine(ZeroWaits(out, engine, "a", 1));
    EXPECT_TRUE(h);
    // The entry is there without another step, and the pending wait keeps the routine in the
    // running count.
    EXPECT_EQ(out, (std::vector<std::string>{"a:1"}));
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);
}

// One kind of wait to test. The routine made by the function writes the frame it resumed in to
// resumedAt, so that integer must outlive the wait.
struct WaitCase {
    const char* name;
    std::function<Routine(int& resumedAt, Engine& e)> make;
};

// Routines already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second test base.
class RoutineZeroWait : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineZeroWait, ResumesOnlyAtALaterFrameWhereverItStarted) {
    // Started from a frame hook, from a first-frame hook and from another routine's resumption:
    // the wait always ends in the next frame, never in the frame that began it.
    struct Start {
        int startedAt = 0;
        int resumedAt = 0;
    };
    Start fromFrame, fromFirstFrame, fromRoutine;
    Recorder* r = AddRecorded(engine, log, "R");
    r->react = [&](Recorder& self, std::string_view hook) {
        // The frames == 2 condition picks a single OnFrame call. Without it every later frame
        // would start another routine and overwrite startedAt.
        Start* s = hook == "OnFirstFrame"                    ? &fromFirstFrame
                   : (hook == "OnFrame" && self.frames == 2) ? &fromFrame
                                                             : nullptr;
        if (s == nullptr) return;
        s->startedAt = static_cast<int>(engine.GetTime().FrameCount());
        self.StartRoutine(GetParam().make(s->resumedAt, engine));
    };
    // The lambda is kept in a named variable because a coroutine reaches its captures through the
    // closure object, which has to exist for as long as the routine can resume. A temporary
    // closure would be gone by the first resumption.
    auto outer = [&]() -> Routine {
        co_await WaitFrame{};
        fromRoutine.startedAt = static_cast<int>(engine.GetTime().FrameCount());
        r->StartRoutine(GetParam().make(fromRoutine.resumedAt, engine));
    };
    r->StartRoutine(outer());
    engine.RunFrames(5);
    for (const Start* s : {&fromFrame, &fromFirstFrame, &fromRoutine}) {
        // Zero means that this starting point was never reached, which would make the next
        // comparison meaningless.
        ASSERT_GT(s->startedAt, 0);
        EXPECT_EQ(s->resumedAt, s->startedAt + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineZeroWait,
    ::testing::Values(WaitCase{"ZeroSeconds",
                               [](int& at, Engine& e) -> Routine {
                                   co_await WaitSeconds{0};
                                   at = static_cast<int>(e.GetTime().FrameCount());
                               }},
                      WaitCase{"NegativeSeconds",
                               [](int& at, Engine& e) -> Routine {
                                   co_await WaitSeconds{-2};
                                   at = static_cast<int>(e.GetTime().FrameCount());
                               }},
                      WaitCase{"OneFrame",
                               [](int& at, Engine& e) -> Routine {
                                   co_await WaitFrame{};
                                   at = static_cast<int>(e.GetTime().FrameCount());
                               }}),
    [](const ::testing::TestParamInfo<WaitCase>& param) { return std::string(param.param.name); });

TEST_F(Routines, RepeatedZeroWaitsTakeOneFrameEach) {
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();
    r->StartRoutine(ZeroWaits(out, engine, "z", 3));
    engine.RunFrames(5);
    // Started in frame 1, it resumes in frames 2, 3 and 4 and then finishes, so the last two of
    // the five frames find nothing to run.
    EXPECT_EQ(out, (std::vector<std::string>{"z:1", "z:2", "z:3", "z:4"}));
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(Routines, TimedWaitEndsAtTheFirstFrameAtOrPastItsTime) {
    engine.GetTime().SetFrameTime(0.25f);
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();  // t = 0
    // Minus one stands for not resumed yet, since the clock does not go below 0.
    double resumedAt = -1;
    auto wait = [&]() -> Routine {
        co_await WaitSeconds{1.0};
        resumedAt = engine.GetTime().SinceStart();
    };
    r->StartRoutine(wait());
    engine.RunFrames(3);  // t = 0.75
    EXPECT_EQ(resumedAt, -1);
    engine.Step();  // t = 1.0
    EXPECT_DOUBLE_EQ(resumedAt, 1.0);
}

TEST_F(Routines, LongWaitsOnShortFramesEndOnTheFrameOfTheirTime) {
    // 0.02 is a little short as a float; a clock summing floats would miss the frame at 100 s.
    engine.GetTime().SetFrameTime(0.02);
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();  // t = 0
    std::uint64_t resumedIn = 0;
    auto wait = [&]() -> Routine {
        co_await WaitSeconds{100.0};
        resumedIn = engine.GetTime().FrameCount();
    };
    r->StartRoutine(wait());
    // Frame 1 is at 0 s, so frame 5001 is at 5000 * 0.02 = 100 s. A clock that had drifted
    // slightly below 100 would resume the routine one frame late.
    engine.RunFrames(5000);  // frame 5001 starts at t = 100
    EXPECT_EQ(resumedIn, 5001u);
    EXPECT_NEAR(engine.GetTime().SinceStart(), 100.0, 1e-9);
}

TEST_F(Routines, StopByHandleEndsOnlyThatRoutine) {
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();
    int ticksA = 0, ticksB = 0;
    bool aGone = false, bGone = false;
    RoutineHandle a = r->StartRoutine(Ticker(ticksA, aGone));
    RoutineHandle b = r->StartRoutine(Ticker(ticksB, bGone));
    EXPECT_NE(a, b);
    engine.Step();
    r->StopRoutine(a);
    EXPECT_TRUE(aGone) << "its frame is released at once";
    // An empty handle names no routine and must leave b running.
    r->StopRoutine(RoutineHandle{});
    engine.RunFrames(2);
    // Both tick once in the step before the stop; b alone goes on for two more frames, giving 1
    // and 3.
    EXPECT_EQ(ticksA, 1);
    EXPECT_EQ(ticksB, 3);
    EXPECT_FALSE(bGone);
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);

    Recorder* other = AddRecorded(engine, log, "Other");
    other->StopRoutine(b);
    engine.Step();
    EXPECT_EQ(ticksB, 4) << "a handle stops only its owner's routine";
    // This also ends b while ticksB and bGone still exist; its guard writes to bGone when the
    // frame is released.
    r->StopAllRoutines();
    EXPECT_TRUE(bGone);
}

enum class Ending {
    DisableComponent,
    DeactivateObject,
    DeactivateParent,
    DestroyObject,
    DestroyComponent
};

// Runs the same ticking routine against each way of switching off or removing its owner.
class RoutineOwner : public Routines, public ::testing::WithParamInterface<Ending> {};

TEST_P(RoutineOwner, EndsWithItsObjectButNotWhenOnlyTheComponentIsDisabled) {
    SceneObject* parent = engine.CreateObject("P");
    Recorder* r = AddRecorded(engine, log, "R", parent);
    engine.Step();
    r->StartRoutine(Ticker(ticks, frameGone));
    engine.Step();
    ASSERT_EQ(ticks, 1);
    switch (GetParam()) {
        case Ending::DisableComponent:
            r->SetEnabled(false);
            break;
        case Ending::DeactivateObject:
            r->Object().SetActive(false);
            break;
        case Ending::DeactivateParent:
            parent->SetActive(false);
            break;
        case Ending::DestroyObject:
            engine.Destroy(&r->Object());
            break;
        case Ending::DestroyComponent:
            engine.Destroy(r);
            break;
    }
    const bool keepsRunning = GetParam() == Ending::DisableComponent;
    // Checked before another step, because the frame must be released inside the call that ended
    // the routine and not in the next frame.
    EXPECT_EQ(frameGone, !keepsRunning);
    engine.RunFrames(3);
    // One tick from before the switch plus three frames makes 4 if the routine survived; otherwise
    // the count stays at 1.
    EXPECT_EQ(ticks, keepsRunning ? 4 : 1);
    if (GetParam() == Ending::DeactivateObject || GetParam() == Ending::DeactivateParent) {
        // Both are switched on, so whichever of the two was deactivated, the whole chain is active
        // again.
        parent->SetActive(true);
        r->Object().SetActive(true);
        engine.RunFrames(2);
        EXPECT_EQ(ticks, 1) << "reactivating does not bring it back";
    }
}

std::string EndingName(const ::testing::TestParamInfo<Ending>& param) {
    // Indexed by the enum's value, so the order must match Ending. The names become part of the
    // test names and must be unique, with letters, digits or underscores only.
    const char* names[] = {"DisableComponent", "DeactivateObject", "DeactivateParent",
                           "DestroyObject", "DestroyComponent"};
    return names[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, RoutineOwner,
                         ::testing::Values(Ending::DisableComponent, Ending::DeactivateObject,
                                           Ending::DeactivateParent, Ending::DestroyObject,
                                           Ending::DestroyComponent),
                         EndingName);

TEST_F(Routines, RoutineThatDestroysItsOwnObjectRunsOnToItsNextWaitAndNoFurther) {
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();
    std::vector<std::string> steps;
    // The destroy call comes from inside the running body, so neither the coroutine frame nor the
    // object can be freed on the spot: the next line still uses both. The end takes effect at the
    // following wait, which never returns.
    auto selfDestroy = [&](Recorder& owner) -> Routine {
        FrameGuard guard{&frameGone};
        co_await WaitFrame{};
        owner.GetEngine().Destroy(&owner.Object());
        steps.push_back(owner.Object().Name() + " after destroy");
        co_await WaitFrame{};
        steps.push_back("resumed again");
    };
    r->StartRoutine(selfDestroy(*r));
    engine.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"R after destroy"}));
    EXPECT_TRUE(frameGone);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
    EXPECT_TRUE(engine.Objects().empty());
}

TEST_F(Routines, RoutineThatStopsItselfRunsOnToItsNextWait) {
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();
    // Filled in only after StartRoutine returns. That is early enough because the body reads it
    // after its first wait, and it is captured by reference.
    RoutineHandle self;
    std::vector<std::string> steps;
    auto stopper = [&]() -> Routine {
        co_await WaitFrame{};
        r->StopRoutine(self);
        steps.push_back("stopped");
        co_await WaitFrame{};
        steps.push_back("resumed again");
    };
    self = r->StartRoutine(stopper());
    engine.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"stopped"}));
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    Recorder* r = AddRecorded(engine, log, "R");
    r->Object().SetActive(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Calling body() only creates the routine; its first statement runs once StartRoutine accepts
    // it. A refusal therefore returns an empty handle and leaves ran false.
    EXPECT_FALSE(r->StartRoutine(body()));
    EXPECT_FALSE(ran);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("on 'R'"), std::string::npos) << Errors()[0];
}

TEST_F(Routines, FailingRoutineIsLoggedWithItsOwnerAndEnds) {
    Recorder* r = AddRecorded(engine, log, "R");
    auto body = [&]() -> Routine {
        co_await WaitFrame{};
        // The exception must not escape from RunFrames; it becomes one logged error that carries
        // the message and the object's name, and the routine leaves the running count.
        throw std::runtime_error("broken");
    };
    r->StartRoutine(body());
    engine.RunFrames(2);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("broken"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("on 'R'"), std::string::npos) << Errors()[0];
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

namespace {

/// Something other than a component that owns routines, as a state machine's action is:
/// held by a shared pointer, running on its host component's object.
class Action : public Lifetime {};

}  // namespace

// Three routines share one host object but have different owners: the host component and two
// actions. Stopping by owner or by handle must therefore go by the owner given and not by the
// object.
TEST_F(Routines, AnActionsRoutineRunsOnItsHostAndStopsAloneByOwnerOrHandle) {
    Recorder* host = AddRecorded(engine, log, "Host");
    engine.Step();
    auto first = std::make_shared<Action>();
    auto second = std::make_shared<Action>();
    int hostTicks = 0, firstTicks = 0, secondTicks = 0;
    bool hostGone = false, firstGone = false, secondGone = false;
    host->StartRoutine(Ticker(hostTicks, hostGone));
    engine.StartRoutine(*first, host->Object(), Ticker(firstTicks, firstGone));
    RoutineHandle h = engine.StartRoutine(*second, host->Object(), Ticker(secondTicks, secondGone));
    engine.Step();
    // Ends everything the first action owns, which here is one routine after a single tick.
    engine.StopRoutines(*first);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(engine.IsRunning(h));
    // Owner and handle must match; a handle of the second action's routine passed with the first
    // action changes nothing.
    engine.StopRoutine(*first, h);
    EXPECT_TRUE(engine.IsRunning(h)) << "not the first action's routine";
    engine.Step();
    engine.StopRoutine(h);
    EXPECT_TRUE(secondGone);
    engine.Step();
    // Of the three steps the host's routine sees all, the second action's sees two before its
    // handle is stopped, and the first action's sees one.
    EXPECT_EQ(hostTicks, 3);
    EXPECT_EQ(firstTicks, 1);
    EXPECT_EQ(secondTicks, 2);
    EXPECT_FALSE(hostGone);
    host->StopAllRoutines();  // before the counters go
    EXPECT_TRUE(hostGone);
}

TEST_F(Routines, AnActionsRoutineEndsWithItsHostObjectOrWithTheAction) {
    Recorder* host = AddRecorded(engine, log, "Host");
    engine.Step();
    auto action = std::make_shared<Action>();
    engine.StartRoutine(*action, host->Object(), Ticker(ticks, frameGone));
    host->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(ticks, 1) << "disabling the host component alone does not end it";
    host->Object().SetActive(false);
    EXPECT_TRUE(frameGone);

    host->Object().SetActive(true);
    // The first routine's guard has set the flag already, so it is cleared to observe the second
    // routine.
    frameGone = false;
    engine.StartRoutine(*action, host->Object(), Ticker(ticks, frameGone));
    // The engine must not keep the action alive through its routine. This drops the last shared
    // pointer, so the next step finds the owner gone and does not resume the body.
    action.reset();  // its owner let go of it without stopping it
    engine.Step();
    EXPECT_EQ(ticks, 1) << "a routine whose owner is gone never resumes";
    EXPECT_TRUE(frameGone);
}

TEST_F(Routines, AnOwnerWithoutSharedOwnershipIsRefused) {
    Recorder* host = AddRecorded(engine, log, "Host");
    // An object on the stack belongs to no shared pointer, so there is no shared ownership through
    // which its end could be noticed. The engine refuses such an owner before the body runs and
    // logs the host's name.
    Action unshared;
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    EXPECT_FALSE(engine.StartRoutine(unshared, host->Object(), body()));
    EXPECT_FALSE(ran);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("'Host'"), std::string::npos) << Errors()[0];
}

// Waits used to read the clock of the engine made last, whatever engine ran the routine.
TEST_F(Routines, WaitsAreTimedByTheEngineThatRunsTheRoutine) {
    engine.GetTime().SetFrameTime(0.25);
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Step();
    engine.Step();  // t = 0.25
    Engine later;   // now the newest engine, with its clock at 0
    double resumedAt = -1;
    auto wait = [&]() -> Routine {
        co_await WaitSeconds{1.0};
        resumedAt = engine.GetTime().SinceStart();
    };
    r->StartRoutine(wait());
    engine.RunFrames(3);
    // The wait starts at 0.25 and is due at 1.25, while these three frames reach only 1.0. Counted
    // from the clock of the later engine it would be due at 1.0 and would already have ended here.
    EXPECT_EQ(resumedAt, -1);
    engine.Step();
    EXPECT_DOUBLE_EQ(resumedAt, 1.25);
}
