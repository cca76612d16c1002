/*
 * Checks what destroying objects and components does, both between frames and from inside hooks.
 * Destroy runs the final hooks at once and empties the Refs to its target, while the memory stays
 * until the end of the frame, which a later Step reaches. Recorder components write their hooks to
 * the shared log and pass them to a react callback, through which the tests act in the middle of a
 * frame. Asking the log for one label gives its hooks without the label.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;
using testing_support::HookLog;
using testing_support::Recorder;
using Hooks = std::vector<std::string>;

class EngineDestroy : public testing_support::RecorderTest {
  protected:
};

TEST_F(EngineDestroy, TreeGetsOnlyItsFinalHooksAndIsFreedAfterTheFrame) {
    Recorder* parent = AddRecorded(engine, log, "P");
    Recorder* child = AddRecorded(engine, log, "C", &parent->Object());
    engine.Step();
    Ref<SceneObject> parentRef(&parent->Object());
    Ref<SceneObject> childRef(&child->Object());
    Ref<Recorder> childComponent(child);
    // A Ref tells whether the object still counts as alive, a weak_ptr whether its memory still
    // exists. Both are needed, since the Ref empties inside Destroy and the weak_ptr expires only
    // with the next Step.
    std::weak_ptr<const Lifetime> parentMemory = parent->Object().weak_from_this();
    std::weak_ptr<const Lifetime> childMemory = child->weak_from_this();

    // Each final hook sees the whole tree as already gone.
    std::vector<bool> refsEmptyInHooks;
    auto check = [&](Recorder&, std::string_view) {
        refsEmptyInHooks.push_back(!parentRef && !childRef && !childComponent);
    };
    parent->react = check;
    child->react = check;
    log.Clear();
    engine.Destroy(&parent->Object());
    // Parent first, then child, with OnDisabled before OnRemoved for each; that makes four hooks
    // and so four entries in refsEmptyInHooks.
    EXPECT_EQ(log.Entries(), (Hooks{"P.OnDisabled", "P.OnRemoved", "C.OnDisabled", "C.OnRemoved"}));
    EXPECT_EQ(refsEmptyInHooks, std::vector<bool>(4, true));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComponent);
    EXPECT_EQ(engine.FindByName("C"), nullptr);
    EXPECT_FALSE(parentMemory.expired()) << "kept until the end of the frame";

    log.Clear();
    engine.Step();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(parentMemory.expired());
    EXPECT_TRUE(childMemory.expired());
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(engine.Objects().empty());
}

TEST_F(EngineDestroy, OperationThatDestroysItsOwnObjectFinishes) {
    Recorder* self = AddRecorded(engine, log, "Self");
    Recorder* after = AddRecorded(engine, log, "After");
    engine.Step();
    bool sawItselfDestroyed = false;
    self->react = [&](Recorder& r, std::string_view hook) {
        if (hook != "OnFrame") return;
        // The hook goes on running on a component whose object is now destroyed, so the writes
        // below rely on the memory lasting until the frame ends.
        r.GetEngine().Destroy(&r.Object());
        // Still valid memory: these would be use-after-free under the sanitizers otherwise.
        r.frames += 100;
        sawItselfDestroyed = r.Object().IsDestroyed();
        r.Object().SetName("renamed");
    };
    engine.Step();
    EXPECT_TRUE(sawItselfDestroyed);
    EXPECT_EQ(after->frames, 2) << "the rest of the frame runs";
    EXPECT_EQ(log.Count("Self.OnRemoved"), 1);
    engine.RunFrames(2);
    EXPECT_EQ(log.Of("Self").back(), "OnRemoved");
}

TEST_F(EngineDestroy, DestroyedInAPhysicsStepGetsNoLaterHookOfThatFrame) {
    Recorder* killer = AddRecorded(engine, log, "Killer");
    Recorder* victim = AddRecorded(engine, log, "Victim");
    engine.Step();
    // Physics steps come before the frame hooks and Killer was created first, so Victim misses
    // even its own physics step of this frame.
    killer->react = [victim](Recorder& r, std::string_view hook) {
        if (hook == "OnPhysicsStep") r.GetEngine().Destroy(&victim->Object());
    };
    log.Clear();
    engine.Step();
    EXPECT_EQ(log.Of("Victim"), (Hooks{"OnDisabled", "OnRemoved"}));
}

TEST_F(EngineDestroy, NeverStartedComponentGetsNoFirstFrameHook) {
    Recorder* r = AddRecorded(engine, log, "R");
    engine.Destroy(&r->Object());
    engine.RunFrames(2);
    // OnCreate and OnEnabled already ran inside AddRecorded, so they get their counterparts;
    // OnFirstFrame would have come in the first frame.
    EXPECT_EQ(log.Of("R"), (Hooks{"OnCreate", "OnEnabled", "OnDisabled", "OnRemoved"}));
}

TEST_F(EngineDestroy, ObjectRemovedDuringConstructionGetsNoHookAtAll) {
    AddScene("S", [&](Engine& e) {
        Recorder* a = AddRecorded(e, log, "A");
        AddRecorded(e, log, "B");
        // A's creation hook runs when B exists but has had no hook yet. Since B never got
        // OnCreate, its final hooks are left out too.
        a->react = [](Recorder& r, std::string_view hook) {
            if (hook == "OnCreate") r.GetEngine().Destroy(r.GetEngine().FindByName("B"));
        };
    });
    Load("S");
    EXPECT_TRUE(log.Of("B").empty());
    EXPECT_EQ(engine.FindByName("B"), nullptr);
}

TEST_F(EngineDestroy, SingleComponentGoesAndItsObjectStays) {
    SceneObject* o = engine.CreateObject("O");
    Recorder* gone = o->AddComponent<Recorder>(log, "Gone");
    Recorder* stays = o->AddComponent<Recorder>(log, "Stays");
    engine.Step();
    Ref<Recorder> goneRef(gone);
    engine.Destroy(gone);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(o->GetComponents<Recorder>(), std::vector<Recorder*>{stays});
    log.Clear();
    engine.RunFrames(2);
    EXPECT_TRUE(log.Of("Gone").empty());
    // One frame before the removal and two after it.
    EXPECT_EQ(stays->frames, 3);
    EXPECT_EQ(o->Components().size(), 1u) << "freed at the end of the frame";
}

TEST_F(EngineDestroy, SecondDestroyAndNullAreHarmless) {
    Recorder* r = AddRecorded(engine, log, "R");
    SceneObject* o = &r->Object();
    engine.Destroy(o);
    engine.Destroy(o);
    engine.Destroy(r);
    // The casts pick the overload; a bare nullptr would fit both pointer types and not compile.
    engine.Destroy(static_cast<SceneObject*>(nullptr));
    engine.Destroy(static_cast<Component*>(nullptr));
    engine.Step();
    EXPECT_EQ(log.Count("R.OnRemoved"), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EngineDestroy, DestroyInsideFinalHookOfAnotherIsSafe) {
    Recorder* a = AddRecorded(engine, log, "A");
    Recorder* b = AddRecorded(engine, log, "B");
    engine.Step();
    // Each object destroys the other in its OnRemoved. A is already destroyed when B's hook asks
    // for it again, so the chain ends there with one OnRemoved each.
    a->react = [b](Recorder& r, std::string_view hook) {
        if (hook == "OnRemoved") r.GetEngine().Destroy(&b->Object());
    };
    b->react = [a](Recorder& r, std::string_view hook) {
        if (hook == "OnRemoved") r.GetEngine().Destroy(&a->Object());
    };
    engine.Destroy(&a->Object());
    engine.Step();
    EXPECT_EQ(log.Count("A.OnRemoved"), 1);
    EXPECT_EQ(log.Count("B.OnRemoved"), 1);
    EXPECT_TRUE(engine.Objects().empty());
}
