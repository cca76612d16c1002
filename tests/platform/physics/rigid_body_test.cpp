/*
 * Checks how rigid bodies move as the engine steps: falling, resting, being carried, teleported
 * and reconfigured. A test places an object, adds a collider and then a body, runs some frames and
 * compares the transform and velocity it reads back. Data flows both ways: the simulation writes
 * poses to the transform, and positions or settings written by code between steps must reach the
 * simulation. The fixed step of 0.02 s links the frame counts to the expected distances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/physics_fixture.h"

using namespace platform;
using testing_support::PhysicsTest;

class Bodies : public PhysicsTest {};

struct DropCase {
    const char* name;
    ColliderShape::Kind kind;
    // The origin is at the shape's centre, so this is half its height: 0.5 for the unit box and
    // the ball, 1.0 for the capsule of height 2.
    float restHeight;  // of the object's origin above the floor
};

class FallsOntoFloor : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FallsOntoFloor, AndComesToRest) {
    Floor();
    SceneObject* o = Place("Dropped", {0, 3, 0});
    switch (GetParam().kind) {
        case ColliderShape::Kind::Box:
            AddBox(o, {1, 1, 1});
            break;
        case ColliderShape::Kind::Sphere:
            AddSphere(o, 0.5f);
            break;
        case ColliderShape::Kind::Capsule:
            o->AddComponent<CapsuleCollider>();  // radius 0.5, height 2: a standing character
            break;
    }
    RigidBody* body = AddBody(o);
    // Only the capsule needs this: free to topple, it could end up lying on its side with its
    // origin at 0.5 instead of 1.0.
    body->keepRotation = GetParam().kind == ColliderShape::Kind::Capsule;

    engine.RunFor(0.5);
    // The limits are loose: at 9.81 of gravity, half a second gives a speed of about -4.9 and a
    // fall of about 1.2, from y = 3 to 1.8.
    EXPECT_LT(body->Velocity().y, -2.0f) << "falling under gravity";
    EXPECT_LT(o->GetTransform().Position().y, 2.0f);

    engine.RunFor(3.0);
    EXPECT_NEAR(o->GetTransform().Position().y, GetParam().restHeight, 0.05f);
    EXPECT_NEAR(o->GetTransform().Position().x, 0, 0.05f);
    // The height alone could also be met in passing; a speed near zero shows that the object has
    // settled.
    EXPECT_LT(body->Velocity().Length(), 0.05f);
    if (body->keepRotation) {
        EXPECT_TRUE(Near(o->GetTransform().Rotation(), Quat::Identity()));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallsOntoFloor,
                         ::testing::Values(DropCase{"Box", ColliderShape::Kind::Box, 0.5f},
                                           DropCase{"Sphere", ColliderShape::Kind::Sphere, 0.5f},
                                           DropCase{"Capsule", ColliderShape::Kind::Capsule, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Bodies, WrittenVelocityCarriesTheBodyWithoutGravity) {
    SceneObject* o = Place("Ball", {0, 0, 0});
    AddSphere(o, 0.5f);
    RigidBody* body = AddBody(o, false);
    body->SetVelocity({3, 0, -1});
    EXPECT_TRUE(Near(body->Velocity(), {3, 0, -1}));

    engine.RunFrames(50);  // 50 steps of 0.02 s
    // 50 steps make 1 s, so the distance equals the velocity, which also shows that no damping
    // slows the body by default.
    EXPECT_TRUE(Near(o->GetTransform().Position(), {3, 0, -1}, 1e-3f));
    EXPECT_TRUE(Near(body->Velocity(), {3, 0, -1}));
}

TEST_F(Bodies, TeleportedBodyGoesOnFromItsNewPlaceWithItsVelocity) {
    SceneObject* o = Place("Ball", {0, 0, 0});
    AddSphere(o, 0.5f);
    RigidBody* body = AddBody(o, false);
    body->SetVelocity({1, 0, 0});
    engine.RunFrames(10);

    o->GetTransform().SetPosition({100, 5, 0});
    engine.Step();
    // One step at speed 1 adds 0.02 to the new place. The jump itself must not be turned into
    // velocity, which the next check confirms.
    EXPECT_TRUE(Near(o->GetTransform().Position(), {100 + kStep, 5, 0}, 1e-3f));
    EXPECT_TRUE(Near(body->Velocity(), {1, 0, 0}));
}

TEST_F(Bodies, SettingsWrittenAtRunTimeTakeEffect) {
    SceneObject* o = Place("Ball", {0, 10, 0});
    AddSphere(o, 0.5f);
    RigidBody* body = AddBody(o, false);
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 10);

    // A plain field with no setter call, so the following steps have to pick the new value up by
    // themselves.
    body->useGravity = true;
    engine.RunFor(0.5);
    const float fallen = o->GetTransform().Position().y;
    EXPECT_LT(fallen, 9);

    body->SetKinematic(true);
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, fallen);

    body->SetKinematic(false);  // dynamic again, it goes on with the velocity it had
    engine.Step();
    // Starting again from rest, one step of gravity moves the body only about 0.004. A drop of
    // 0.05 needs a speed of at least 2.5, so the earlier velocity must have been kept.
    EXPECT_LT(o->GetTransform().Position().y, fallen - 0.05f);
}

TEST_F(Bodies, KinematicPlatformLiftsADynamicBodyResting) {
    // The lift is 1 high, so its top is at y = 0, exactly where the crate's underside starts.
    SceneObject* lift = Place("Lift", {0, -0.5f, 0});
    AddBox(lift, {4, 1, 4});
    AddBody(lift, false, true);
    SceneObject* crate = Place("Crate", {0, 0.5f, 0});
    AddBox(crate, {1, 1, 1});
    AddBody(crate);
    engine.RunFor(0.5);
    ASSERT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);

    for (int i = 1; i <= 50; ++i) {  // up 1 unit over 1 s, moved by code
        // Moving by 0.02 a step lets the contact carry the crate; a single write of the whole unit
        // would put the lift inside it. At i = 50 the lift is at 0.5, its top at 1 and the crate
        // at 1.5.
        lift->GetTransform().SetPosition({0, -0.5f + i * kStep, 0});
        engine.Step();
    }
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.5f, 0.1f);
    // Exact, because the crate's weight must not press a kinematic body down.
    EXPECT_FLOAT_EQ(lift->GetTransform().Position().y, 0.5f);
}

TEST_F(Bodies, RemovingTheBodyLeavesTheColliderWhereItIs) {
    Floor();
    SceneObject* o = Place("Crate", {0, 5, 0});
    AddBox(o, {1, 1, 1});
    RigidBody* body = AddBody(o);
    engine.RunFor(0.3);
    engine.Destroy(body);
    // The height is read after this step, so the second that follows is compared with a pose the
    // body no longer drives.
    engine.Step();
    const float y = o->GetTransform().Position().y;
    engine.RunFor(1.0);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, y);

    // ... and the collider now stands in the way of others.
    SceneObject* ball = Place("Ball", {0, y + 2, 0});
    AddSphere(ball, 0.5f);
    AddBody(ball);
    engine.RunFor(2.0);
    // Half the crate plus the ball's radius: 0.5 + 0.5 above the crate's centre.
    EXPECT_NEAR(ball->GetTransform().Position().y, y + 1.0f, 0.05f);
}

TEST_F(Bodies, NonFiniteValuesAreReportedAndIgnored) {
    SceneObject* o = Place("Ball", {0, 0, 0});
    AddSphere(o, 0.5f);
    RigidBody* body = AddBody(o, false);
    body->SetVelocity({1, 0, 0});
    engine.Step();
    body->SetVelocity({std::nanf(""), 0, 0});
    // Two frames follow each bad write, yet two errors are expected in all, so a bad value is told
    // once and not in every frame.
    engine.RunFrames(2);
    EXPECT_TRUE(Near(body->Velocity(), {1, 0, 0}));
    EXPECT_TRUE(std::isfinite(o->GetTransform().Position().x));

    o->GetTransform().SetPosition({std::nanf(""), 0, 0});
    engine.RunFrames(2);
    o->GetTransform().SetPosition({5, 0, 0});
    engine.Step();
    // The body goes on from the next finite position with the velocity of 1 it still has: 5 +
    // 0.02.
    EXPECT_NEAR(o->GetTransform().Position().x, 5 + kStep, 1e-3f);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("RigidBody on 'Ball'"), std::string::npos);
    EXPECT_NE(Errors()[1].find("'Ball'"), std::string::npos);
}
