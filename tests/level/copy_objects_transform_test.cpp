/*
 * Checks a component that makes its object follow another one by copying the target's world
 * position and rotation while leaving its own scale. It also covers a target that is unset or
 * destroyed, where the follower stays put and one error is logged.
 */
#include <gtest/gtest.h>

#include "level/copy_objects_transform.h"
#include "support/engine_fixture.h"

using namespace platform;

class CopyObjectsTransformTest : public testing_support::EngineTest {
  protected:
    // Makes a frame exactly one physics step long, so each Step moves time on by one such step.
    void SetUp() override { engine.GetTime().SetFrameTime(engine.GetTime().PhysicsStepTime()); }
};

TEST_F(CopyObjectsTransformTest, TakesTheWorldPoseButKeepsItsOwnScale) {
    SceneObject* rig = engine.CreateObject("Rig");
    rig->GetTransform().SetPosition({1, 2, 3});
    rig->GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject* target = engine.CreateObject("Target", rig);
    target->GetTransform().SetLocalPosition({0, 0, 2});
    target->GetTransform().SetLocalEulerAngles({30, 0, 0});
    SceneObject* follower = engine.CreateObject("Follower");
    follower->GetTransform().SetLocalScale({2, 2, 2});
    follower->AddComponent<CopyObjectsTransform>()->_toCopy = target;

    engine.Step();
    const Transform& f = follower->GetTransform();
    EXPECT_TRUE(Near(f.Position(), target->GetTransform().Position()));
    // The rig's 90 degrees about y turn the local (0, 0, 2) into (2, 0, 0); adding (1, 2, 3) gives
    // (3, 2, 3).
    EXPECT_TRUE(Near(f.Position(), {3, 2, 3}));
    EXPECT_TRUE(Near(f.Rotation(), target->GetTransform().Rotation()));
    EXPECT_TRUE(Near(f.LocalScale(), {2, 2, 2}));

    rig->GetTransform().SetPosition({-5, 0, 0});
    engine.Step();
    EXPECT_TRUE(Near(f.Position(), target->GetTransform().Position()));
}

TEST_F(CopyObjectsTransformTest, MissingTargetIsReportedOnceAndNothingMoves) {
    SceneObject* target = engine.CreateObject("Target");
    SceneObject* follower = engine.CreateObject("Follower");
    follower->GetTransform().SetPosition({4, 4, 4});
    auto* copy = follower->AddComponent<CopyObjectsTransform>();
    engine.RunFrames(3);
    copy->_toCopy = target;
    // Destroyed before the next frame, so the follower goes from an unset target to one that is
    // gone; no second error follows.
    engine.Destroy(target);
    engine.RunFrames(3);
    EXPECT_TRUE(Near(follower->GetTransform().Position(), {4, 4, 4}));
    EXPECT_EQ(Errors(), std::vector<std::string>{"CopyObjectsTransform on 'Follower': _toCopy is "
                                                 "not set or is gone; it stays where it is"});
}
