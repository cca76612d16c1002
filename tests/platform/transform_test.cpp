/*
 * Pins down the rotation rules and the way poses pass between parent and child, using numbers that
 * can be worked out by hand. The first tests need no engine: they turn axes by Euler angles and
 * convert the result back. The later ones create objects in the fixture's engine, mostly under a
 * parent that is moved, turned and doubled in size, so that mixing up local and world values
 * changes the result. The last tests count change notices, including those that reach a child when
 * its parent turns.
 */
#include "platform/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math.h"
#include "platform/physics/collider.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

::testing::AssertionResult NearVec(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    // Returning an AssertionResult makes a failed EXPECT_TRUE print both vectors, where a plain
    // bool would only say that it was false.
    if (Near(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult NearQuat(const Quat& actual, const Quat& expected) {
    if (Near(actual, expected, 1e-4f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
           << ") is not (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
           << expected.w << ")";
}

}  // namespace

// One turn in degrees, the unit axis it is applied to, and where that axis must end up. The name
// becomes part of the test's name, so it must be unique and free of spaces.
struct AxisCase {
    const char* name;
    Vec3 euler;
    Vec3 axis;
    Vec3 expected;
};

class EulerAxes : public ::testing::TestWithParam<AxisCase> {};

// Left-handed, y up, z forward.
TEST_P(EulerAxes, TurnAxesTheLeftHandedWay) {
    EXPECT_TRUE(NearVec(Quat::FromEuler(GetParam().euler) * GetParam().axis, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerAxes,
    ::testing::Values(AxisCase{"YawTurnsForwardToRight", {0, 90, 0}, Vec3::Forward(), {1, 0, 0}},
                      AxisCase{"YawTurnsRightToBack", {0, 90, 0}, Vec3::Right(), {0, 0, -1}},
                      AxisCase{"PitchTurnsForwardDown", {90, 0, 0}, Vec3::Forward(), {0, -1, 0}},
                      AxisCase{"RollTurnsRightUp", {0, 0, 90}, Vec3::Right(), {0, 1, 0}},
                      AxisCase{"HalfYawTurnsForwardBack", {0, 180, 0}, Vec3::Forward(), {0, 0, -1}},
                      AxisCase{
                          "NegativeYawTurnsForwardLeft", {0, -90, 0}, Vec3::Forward(), {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<AxisCase>& p) { return std::string(p.param.name); });

TEST(Euler, AppliesZThenXThenY) {
    // Three different angles make a swapped order give another rotation. In the product the
    // rightmost factor acts on a vector first, so z comes first and y last.
    const Vec3 e{30, 40, 50};
    Quat expected = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                    Quat::AngleAxis(e.z, Vec3::Forward());
    EXPECT_TRUE(NearQuat(Quat::FromEuler(e), expected));
    // Pitch then yaw: forward pitched down 90 stays pointing down whatever the yaw.
    EXPECT_TRUE(NearVec(Quat::FromEuler({90, 45, 0}) * Vec3::Forward(), {0, -1, 0}));
    // Roll first: a roll of 90 then a yaw of 90 sends right to up.
    EXPECT_TRUE(NearVec(Quat::FromEuler({0, 90, 90}) * Vec3::Right(), {0, 1, 0}));
}

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, ToEulerGivesBackTheSameRotationInZeroTo360) {
    Quat q = Quat::FromEuler(GetParam());
    Vec3 e = q.ToEuler();
    for (float a : {e.x, e.y, e.z}) {
        // The range is half open: a yaw of 720 has to come back as 0, not as 360.
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // Rotations are compared, not angles, because -10 comes back as 350, and at a pitch of 90 or
    // -90 yaw and roll turn about the same line, so many triples describe one rotation.
    EXPECT_TRUE(NearQuat(Quat::FromEuler(e), q));
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{-10, -20, -30},
                                           Vec3{80, 170, -100}, Vec3{-85, 359, 1}, Vec3{90, 30, 0},
                                           Vec3{-90, 0, 45}, Vec3{0, 720, 0}, Vec3{45, 0, 180}));

TEST(Euler, PlainAnglesComeBackAsGiven) {
    EXPECT_TRUE(NearVec(Quat::FromEuler({10, 20, 30}).ToEuler(), {10, 20, 30}, 1e-3f));
    EXPECT_TRUE(NearVec(Quat::FromEuler({-10, -20, 0}).ToEuler(), {350, 340, 0}, 1e-3f));
    // Floats near 360 lie about 0.00003 apart, so -0.00001 + 360 rounds to 360 itself. A simple
    // wrap would therefore leave the range; the answer expected here is 0.
    EXPECT_TRUE(NearVec(Quat::FromEuler({0, -0.00001f, 0}).ToEuler(), {0, 0, 0}, 1e-3f));
}

class Transforms : public testing_support::EngineTest {
  protected:
    /// A parent moved, turned and scaled, so that local and world values differ.
    SceneObject* Parent() {
        SceneObject* p = engine.CreateObject("Parent");
        p->GetTransform().SetPosition({1, 2, 3});
        p->GetTransform().SetEulerAngles({0, 90, 0});
        p->GetTransform().SetLocalScale({2, 2, 2});
        return p;
    }
};

TEST_F(Transforms, ChildIsMadeAtItsParentsPositionAndFollowsIt) {
    SceneObject* p = Parent();
    SceneObject* c = engine.CreateObject("Child", p);
    EXPECT_TRUE(NearVec(c->GetTransform().Position(), {1, 2, 3}));
    c->GetTransform().SetLocalPosition({0, 0, 1});
    // The parent's forward is world +x, and its scale doubles the offset.
    EXPECT_TRUE(NearVec(c->GetTransform().Position(), {3, 2, 3}));
    EXPECT_TRUE(NearVec(c->GetTransform().Forward(), {1, 0, 0}));
    // With the parent at the origin only the child's offset is left: (0, 0, 1) doubled and turned
    // to world +x is (2, 0, 0).
    p->GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(NearVec(c->GetTransform().Position(), {2, 0, 0}));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseAndClearingItToo) {
    SceneObject* p = Parent();
    SceneObject* c = engine.CreateObject("Child");
    Transform& t = c->GetTransform();
    t.SetPosition({5, 0, 0});
    t.SetEulerAngles({10, 20, 30});
    t.SetLocalScale({4, 4, 4});
    const Quat rotation = t.Rotation();

    c->SetParent(p);
    EXPECT_EQ(c->Parent(), p);
    EXPECT_TRUE(NearVec(t.Position(), {5, 0, 0}));
    EXPECT_TRUE(NearQuat(t.Rotation(), rotation));
    EXPECT_TRUE(NearVec(t.LossyScale(), {4, 4, 4}));
    // A world scale of 4 below a parent scaled by 2 leaves 2 as the local value.
    EXPECT_TRUE(NearVec(t.LocalScale(), {2, 2, 2}));
    // The local position has to change for the world one to stay: (5, 0, 0) lies (4, -2, -3) from
    // the parent, which is (1.5, -1, 2) after undoing the turn and the scale.
    EXPECT_FALSE(Near(t.LocalPosition(), {5, 0, 0}));

    c->SetParent(nullptr);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_TRUE(NearVec(t.Position(), {5, 0, 0}));
    EXPECT_TRUE(NearQuat(t.Rotation(), rotation));
    EXPECT_TRUE(NearVec(t.LocalScale(), {4, 4, 4}));
}

TEST_F(Transforms, SetParentKeepLocalKeepsTheLocalValues) {
    SceneObject* p = Parent();
    SceneObject* c = engine.CreateObject("Child");
    c->GetTransform().SetLocalPosition({0, 0, 1});
    // The counterpart of SetParent: the local offset stays and the world position jumps from (0,
    // 0, 1) to (3, 2, 3).
    c->SetParentKeepLocal(p);
    EXPECT_TRUE(NearVec(c->GetTransform().LocalPosition(), {0, 0, 1}));
    EXPECT_TRUE(NearVec(c->GetTransform().Position(), {3, 2, 3}));
}

TEST_F(Transforms, ParentThatWouldMakeACycleIsRefused) {
    SceneObject* a = engine.CreateObject("A");
    SceneObject* b = engine.CreateObject("B", a);
    // B is already below A, so this would close a loop of two; the next call tries the shortest
    // loop, an object below itself. Both leave the tree as it was and log one error apiece.
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(Transforms, TranslateInOwnAxesAnotherTransformsOrTheWorlds) {
    SceneObject* mover = engine.CreateObject("Mover");
    SceneObject* camera = engine.CreateObject("Camera");
    mover->GetTransform().SetEulerAngles({0, 90, 0});    // forward is +x
    camera->GetTransform().SetEulerAngles({0, -90, 0});  // forward is -x
    Transform& t = mover->GetTransform();

    // Without a second argument the offset is read in the mover's own axes, so forward means +x.
    t.Translate({0, 0, 1});
    EXPECT_TRUE(NearVec(t.Position(), {1, 0, 0}));
    // Read in the camera's axes the same offset points to -x and undoes the first move.
    t.Translate({0, 0, 1}, &camera->GetTransform());
    EXPECT_TRUE(NearVec(t.Position(), {0, 0, 0}));
    // An explicit null means world axes, which is not the same as leaving the argument out: z
    // grows although the mover faces +x.
    t.Translate({0, 0, 1}, nullptr);
    EXPECT_TRUE(NearVec(t.Position(), {0, 0, 1}));
}

TEST_F(Transforms, TranslateOfAChildMovesItInWorldUnits) {
    SceneObject* c = engine.CreateObject("Child", Parent());
    // The parent's turn and doubled scale must not affect the step: (1, 2, 3) + (0, 0, 1) = (1, 2,
    // 4).
    c->GetTransform().Translate({0, 0, 1}, nullptr);
    EXPECT_TRUE(NearVec(c->GetTransform().Position(), {1, 2, 4}));
}

TEST_F(Transforms, LookAtTurnsForwardTowardsTheTargetWithUpKept) {
    SceneObject* eye = engine.CreateObject("Eye");
    SceneObject* target = engine.CreateObject("Target");
    eye->GetTransform().SetPosition({1, 1, 1});
    target->GetTransform().SetPosition({4, 1, 5});
    eye->GetTransform().LookAt(target->GetTransform());
    // The target lies (3, 0, 4) away, a distance of 5, so the unit direction is (0.6, 0, 0.8).
    EXPECT_TRUE(NearVec(eye->GetTransform().Forward(), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(NearVec(eye->GetTransform().Up(), {0, 1, 0}));
    EXPECT_TRUE(NearVec(eye->GetTransform().Right(), {0.8f, 0, -0.6f}));
}

TEST_F(Transforms, LookAtStraightUpOrAtItselfGivesAUsableRotation) {
    Transform& t = engine.CreateObject("Eye")->GetTransform();
    // Looking along the up axis leaves no unique right axis, since the cross product of two
    // parallel vectors is zero. The rotation must still have length 1.
    t.LookAt(Vec3{0, 5, 0});
    EXPECT_TRUE(NearVec(t.Forward(), {0, 1, 0}));
    EXPECT_NEAR(t.Rotation().Length(), 1.0f, 1e-4f);
    const Quat before = t.Rotation();
    // A target at the object's own position gives no direction at all, so the rotation has to stay
    // exactly as it was.
    t.LookAt(t.Position());
    EXPECT_EQ(t.Rotation(), before);
}

TEST_F(Transforms, PointsGoToTheWorldAndBack) {
    SceneObject* c = engine.CreateObject("Child", Parent());
    // The roll and the uneven offset, on top of the parent's turn and scale, make a conversion
    // that skips or reorders a step miss the starting point.
    c->GetTransform().SetLocalEulerAngles({0, 0, 45});
    c->GetTransform().SetLocalPosition({1, -1, 2});
    const Vec3 local{0.5f, 2, -3};
    Vec3 world = c->GetTransform().TransformPoint(local);
    EXPECT_TRUE(NearVec(c->GetTransform().InverseTransformPoint(world), local));
}

TEST(LookRotation, MatchesTheDirectionGiven) {
    EXPECT_TRUE(NearQuat(Quat::LookRotation({1, 0, 0}), Quat::FromEuler({0, 90, 0})));
    EXPECT_TRUE(NearQuat(Quat::LookRotation({0, -1, 0}), Quat::FromEuler({90, 0, 0})));
    // A zero direction yields the identity here, whereas LookAt keeps the rotation the object
    // already had.
    EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());
}

namespace {

// Counts the notices and keeps only the latest set of change flags.
struct MoveWatch : TransformObserver {
    int heard = 0;
    unsigned last = 0;
    void OnTransformChanged(unsigned what) override {
        ++heard;
        last = what;
    }
};

}  // namespace

TEST_F(Transforms, EveryObserverHearsMovesOfItsObjectAndOfItsParents) {
    SceneObject* p = Parent();
    SceneObject* c = engine.CreateObject("Child", p);
    MoveWatch first, second;
    c->GetTransform().AddObserver(&first);
    c->GetTransform().AddObserver(&second);
    c->GetTransform().AddObserver(&second);
    EXPECT_EQ(c->GetTransform().ObserverCount(), 2u) << "added twice, told once";

    p->GetTransform().SetLocalEulerAngles({0, 45, 0});
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 1);
    // A turning parent can carry its child along, so the position is flagged too, even though this
    // child has no offset and stays at (1, 2, 3).
    EXPECT_EQ(second.last, unsigned{kRotationChanged | kPositionChanged});

    c->GetTransform().RemoveObserver(&first);
    c->GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 2);
    // The child's own move sets the position flag alone; the flags describe the latest change and
    // do not add up.
    EXPECT_EQ(second.last, unsigned{kPositionChanged});
}

// The physics took the one observer slot and cleared it when it let the object go, so a second
// service following the same object went deaf.
TEST_F(Transforms, AnObserverKeepsHearingWhileThePhysicsTakesAndDropsTheObject) {
    SceneObject* o = engine.CreateObject("Crate");
    MoveWatch agent;
    o->GetTransform().AddObserver(&agent);
    auto* box = o->AddComponent<BoxCollider>();
    // The collider registers itself as a second observer beside the agent.
    EXPECT_EQ(o->GetTransform().ObserverCount(), 2u);
    o->GetTransform().SetPosition({0, 0, 1});
    EXPECT_EQ(agent.heard, 1);
    engine.Destroy(box);
    // The count is read without a step in between, so the destroyed collider must leave the list
    // at once and take only its own entry with it.
    EXPECT_EQ(o->GetTransform().ObserverCount(), 1u);
    o->GetTransform().SetPosition({0, 0, 2});
    EXPECT_EQ(agent.heard, 2);
    o->GetTransform().RemoveObserver(&agent);
}
