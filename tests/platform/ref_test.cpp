/*
 * Checks that a Ref reads as empty from the moment its target is destroyed, although the memory is
 * freed only by a later engine step. Destroy ends the target, the next Step frees it, and the
 * tests read their refs on both sides of that step. The engine and the log come from the shared
 * recorder fixture.
 */
#include "platform/ref.h"

#include <gtest/gtest.h>

#include "platform/kit/health.h"
#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;
using testing_support::Recorder;

class Refs : public testing_support::RecorderTest {};

TEST_F(Refs, EmptyRefReadsNull) {
    Ref<SceneObject> none;
    Ref<SceneObject> fromNull(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(none, fromNull);
}

TEST_F(Refs, ReadsEmptyFromTheDestroyCallOnAndAfterTheFree) {
    // Object, child, component on it and component on the child all go with the root.
    Recorder* root = AddRecorded(engine, log, "Root");
    Recorder* child = AddRecorded(engine, log, "Child", &root->Object());
    Ref<SceneObject> rootRef(&root->Object());
    Ref<SceneObject> childRef(&child->Object());
    Ref<Recorder> rootComponent(root);
    Ref<Component> childComponent = Ref<Recorder>(child);  // converts to a base
    ASSERT_EQ(childComponent.Get(), child);

    engine.Destroy(&root->Object());
    // The first pass reads the refs between Destroy and the step, the second after the memory is
    // gone.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_FALSE(rootRef);
        EXPECT_FALSE(childRef);
        EXPECT_FALSE(rootComponent);
        EXPECT_FALSE(childComponent);
        EXPECT_EQ(rootRef.Get(), nullptr);
        EXPECT_EQ(rootRef, childRef);
        engine.Step();  // frees them; reading the Ref must stay safe
    }
}

TEST_F(Refs, ComponentRefGoesWithTheComponentAlone) {
    SceneObject* o = engine.CreateObject("O");
    Health* h = o->AddComponent<Health>();
    Ref<Health> healthRef(h);
    Ref<SceneObject> objectRef(o);
    EXPECT_EQ(healthRef->CurrentHealth(), 100.0f);
    engine.Destroy(h);
    EXPECT_FALSE(healthRef);
    EXPECT_EQ(objectRef.Get(), o);
    engine.Step();
    EXPECT_FALSE(healthRef);
    EXPECT_TRUE(objectRef);
}

TEST_F(Refs, RefDoesNotKeepItsTargetAlive) {
    SceneObject* o = engine.CreateObject("O");
    Ref<SceneObject> ref(o);
    // Watches the shared ownership itself; an empty ref alone could mean destroyed but still held
    // in memory.
    std::weak_ptr<const Lifetime> memory = o->weak_from_this();
    engine.Destroy(o);
    engine.Step();
    EXPECT_TRUE(memory.expired());
    // Resetting a ref whose target is already freed must leave it empty.
    ref.Reset();
    EXPECT_FALSE(ref);
}
