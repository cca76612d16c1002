/*
 * Checks what the physics world's raycast reports for boxes, spheres and capsules: which collider
 * is met, how far away, and under which settings. The Raycasts tests mostly share a row of three
 * walls and reduce a hit to an object name, so a broken rule shows up as the wrong name. ShapeSize
 * instead runs one test body over a table of shapes, each building its own collider on an object
 * at z = 10. No test here steps the engine itself, so the casts must see the scene as it stands at
 * the moment of the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/physics_fixture.h"

using namespace platform;
using testing_support::PhysicsTest;

class Raycasts : public PhysicsTest {
  protected:
    /// Three walls across the z axis, at z = 5, 10 and 15 (their faces 0.5 nearer).
    void Walls() {
        for (int i = 1; i <= 3; ++i) {
            SceneObject* wall = Place("Wall" + std::to_string(i), {0, 0, 5.0f * i});
            AddBox(wall, {4, 4, 1});
        }
    }
    // The direction has length 2, while the limits used with it are world distances: with 4.4 the
    // wall face at 4.5 must be missed. A cast that scaled the limit by the direction would reach
    // 8.8 and hit it. A miss becomes the word "nothing", so no object here may carry that name.
    std::string HitName(float maxDistance = 100, int mask = kAllLayers) {
        auto hit = world->Raycast({0, 0, 0}, {0, 0, 2}, maxDistance, mask);
        return hit ? hit->collider->Object().Name() : "nothing";
    }
};

TEST_F(Raycasts, ReturnTheNearestColliderWithPointNormalAndDistance) {
    Walls();
    // The ray starts at y = 1, still within the wall's -2 to 2, so the hit point has to keep that
    // y rather than fall back to the wall's centre.
    auto hit = world->Raycast({0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Object().Name(), "Wall1");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Near(hit->point, {0, 1, 4.5f}, 1e-3f));
    EXPECT_TRUE(Near(hit->normal, {0, 0, -1}, 1e-3f));

    EXPECT_EQ(HitName(4.4f), "nothing");
    EXPECT_EQ(HitName(4.6f), "Wall1");
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, -1}, 100).has_value());
    // A zero direction cannot be normalised; it has to count as a miss, not give a hit with NaN in
    // it.
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 0}, 100).has_value());
}

TEST_F(Raycasts, LayerMaskSkipsOtherLayers) {
    Walls();
    engine.FindByName("Wall1")->SetLayer(8);
    engine.FindByName("Wall2")->SetLayer(3);
    // The mask has one bit per layer, and a set bit lets the ray see that layer. ~(1 << 8) clears
    // only bit 8, so Wall1 is passed through and Wall2 on layer 3 is next.
    EXPECT_EQ(HitName(100, ~(1 << 8)), "Wall2");
    EXPECT_EQ(HitName(100, ~((1 << 8) | (1 << 3))), "Wall3");
    EXPECT_EQ(HitName(100, 1 << 3), "Wall2");
    EXPECT_EQ(HitName(100, 0), "nothing");
}

TEST_F(Raycasts, TriggersAreHitOnlyWhileRaysHitTriggers) {
    Walls();
    SceneObject* zone = Place("Zone", {0, 0, 2});
    // The zone spans z = 1.5 to 2.5, in front of Wall1's face at 4.5, so it hides the wall for as
    // long as triggers count.
    AddBox(zone, {4, 4, 1}, true);
    EXPECT_TRUE(world->RaysHitTriggers());
    EXPECT_EQ(HitName(), "Zone");
    world->SetRaysHitTriggers(false);
    EXPECT_EQ(HitName(), "Wall1");
}

TEST_F(Raycasts, SeeCollidersAsTheyAreNowWithoutAStep) {
    Walls();
    SceneObject* wall1 = engine.FindByName("Wall1");
    // At z = 20 the wall stands behind the other two. With its old pose the ray would still name
    // Wall1.
    wall1->GetTransform().SetPosition({0, 0, 20});
    EXPECT_EQ(HitName(), "Wall2");
    wall1->GetComponent<Collider>()->SetEnabled(false);
    // Moved while disabled to where it would be the nearest of all, with its face at 0.5; it must
    // stay unseen.
    wall1->GetTransform().SetPosition({0, 0, 1});
    EXPECT_EQ(HitName(), "Wall2");
    engine.FindByName("Wall2")->SetActive(false);
    EXPECT_EQ(HitName(), "Wall3");
    // Once enabled, the collider has to take up the position written while it was off. Had it kept
    // z = 20, Wall3 would be hit.
    wall1->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_EQ(HitName(), "Wall1");
}

TEST_F(Raycasts, TurningCarriesAnOffCentreSphereRoundWithIt) {
    SceneObject* o = Place("Ball", {0, 0, 10});
    auto* sphere = AddSphere(o, 1);
    EXPECT_NEAR(world->Raycast({0, 0, 0}, {0, 0, 1})->distance, 9, 1e-3f);
    o->GetTransform().Rotate({0, 180, 0});  // a centred ball looks the same
    EXPECT_NEAR(world->Raycast({0, 0, 0}, {0, 0, 1})->distance, 9, 1e-3f);

    // The half turn maps the local -2 to +2 in the world: centre at 12, radius 1, surface at 11.
    // The second half turn brings the centre to 8 and the surface to 7.
    sphere->center = Vec3{0, 0, -2};  // in the object's axes: now towards +z in the world
    EXPECT_NEAR(world->Raycast({0, 0, 0}, {0, 0, 1})->distance, 11, 1e-3f);
    o->GetTransform().Rotate({0, 180, 0});
    EXPECT_NEAR(world->Raycast({0, 0, 0}, {0, 0, 1})->distance, 7, 1e-3f);
}

TEST_F(Raycasts, RayStartingInsideAColliderDoesNotHitIt) {
    Walls();
    SceneObject* around = Place("Around", {0, 0, 0});
    // The origin lies inside this sphere, the crate (z from -0.5 to 1.5) and the capsule. Their
    // far sides must not be reported either, so the answer is Wall1.
    AddSphere(around, 2);
    AddBox(Place("Crate", {0, 0, 0.5f}), {2, 2, 2});
    around->AddComponent<CapsuleCollider>()->direction = 2;
    EXPECT_EQ(HitName(), "Wall1");
}

// The shapes' size, centre, scale and rotation, seen by where a ray along +z meets them.
struct ShapeCase {
    const char* name;
    // Runs after scale and rotation are set, so the collider is added to an object that is already
    // transformed.
    std::function<void(SceneObject&)> build;
    Vec3 scale;
    Vec3 eulerAngles;
    float distance;  // from the origin to the first surface, the object standing at z = 10
};

class ShapeSize : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeSize, IsWhereARayMeetsIt) {
    const ShapeCase& c = GetParam();
    SceneObject* o = Place("Shape", {0, 0, 10});
    o->GetTransform().SetLocalScale(c.scale);
    o->GetTransform().SetEulerAngles(c.eulerAngles);
    c.build(*o);
    auto hit = world->Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
}

// Each distance is 10 minus the shape's reach towards the origin. The widened capsule keeps its
// default upright axis and radius 0.5; the z scale of 3 lies across that axis, so the radius
// becomes 1.5 and the distance 8.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeSize,
    ::testing::Values(ShapeCase{"BoxStretchedAlongZ",
                                [](SceneObject& o) {
                                    // Half the depth is 1, stretched by 3, so the face is at 10 -
                                    // 3 = 7.
                                    o.AddComponent<BoxCollider>()->size = Vec3{2, 2, 2};
                                },
                                {1, 1, 3},
                                {0, 0, 0},
                                7},
                      ShapeCase{"BoxTurnedOnItsSide",
                                [](SceneObject& o) {
                                    // The quarter turn about y brings the x size of 1 onto the
                                    // ray: 10 - 0.5 = 9.5. Unturned, it would be 8.
                                    o.AddComponent<BoxCollider>()->size = Vec3{1, 1, 4};
                                },
                                {1, 1, 1},
                                {0, 90, 0},
                                9.5f},
                      ShapeCase{"SphereCentreAndScale",
                                [](SceneObject& o) {
                                    // The z scale of 2 acts on both values: the centre moves by -4
                                    // to z = 6, and the radius grows to 2 although x and y stay at
                                    // 1, which puts the surface at 4.
                                    auto* s = o.AddComponent<SphereCollider>();
                                    s->radius = 1;
                                    s->center = Vec3{0, 0, -2};
                                },
                                {1, 1, 2},
                                {0, 0, 0},
                                4},
                      ShapeCase{"CapsuleAlongZ",
                                [](SceneObject& o) {
                                    auto* s = o.AddComponent<CapsuleCollider>();
                                    s->direction = 2;
                                    // The height includes the round caps, so the capsule reaches 2
                                    // from its centre, not 2 plus a radius.
                                    s->height = 4;
                                },
                                {1, 1, 1},
                                {0, 0, 0},
                                8},
                      ShapeCase{"CapsuleWidenedAcrossItsAxis",
                                [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
                                {1, 1, 3},
                                {0, 0, 0},
                                8.5f},
                      ShapeCase{"CapsuleShorterThanItsWidthIsASphere",
                                [](SceneObject& o) {
                                    auto* s = o.AddComponent<CapsuleCollider>();
                                    s->direction = 2;
                                    // Less than twice the radius of 0.5, so the height has no
                                    // effect and the surface is at 10 - 0.5.
                                    s->height = 0.2f;
                                },
                                {1, 1, 1},
                                {0, 0, 0},
                                9.5f}),
    [](const auto& param) { return std::string(param.param.name); });
