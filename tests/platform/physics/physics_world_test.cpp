#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/physics_fixture.h"

using namespace platform;
using testing_support::PhysicsTest;

// What a turn of an object costs the physics, and that what it skips is truly unchanged.
struct TurnCase {
    const char* name;
    void (*build)(SceneObject&);
    Vec3 turn;            // degrees, about the object's own axes, every step
    std::size_t updated;  // objects the physics brings up to date per step
};

class Turning : public PhysicsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, CostsThePhysicsOnlyWhatItChanges) {
    const TurnCase& c = GetParam();
    SceneObject* o = Place("Turning", {0, 0, 10});
    c.build(*o);
    engine.Step();
    for (int i = 0; i < 5; ++i) {
        o->GetTransform().Rotate(c.turn);
        engine.Step();
        EXPECT_EQ(world->GetStats().updatedObjects, c.updated) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Turning,
    ::testing::Values(TurnCase{"CentredSphere",
                               [](SceneObject& o) {
                                   o.AddComponent<SphereCollider>()->isTrigger = true;
                               },
                               {10, 20, 30},
                               0},
                      TurnCase{"CapsuleAboutItsAxis",
                               [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
                               {0, 7, 0},
                               0},
                      TurnCase{"CapsuleAlongXCentredOnItsAxis",
                               [](SceneObject& o) {
                                   auto* c = o.AddComponent<CapsuleCollider>();
                                   c->direction = 0;
                                   c->center = Vec3{3, 0, 0};
                               },
                               {5, 0, 0},
                               0},
                      TurnCase{"CapsuleAcrossItsAxis",
                               [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
                               {7, 0, 0},
                               1},
                      TurnCase{"CapsuleOffItsAxis",
                               [](SceneObject& o) {
                                   o.AddComponent<CapsuleCollider>()->center = Vec3{1, 0, 0};
                               },
                               {0, 7, 0},
                               1},
                      TurnCase{"OffCentreSphere",
                               [](SceneObject& o) {
                                   o.AddComponent<SphereCollider>()->center = Vec3{0, 0, 1};
                               },
                               {0, 7, 0},
                               1},
                      TurnCase{"SphereBesideABox",
                               [](SceneObject& o) {
                                   o.AddComponent<SphereCollider>();
                                   o.AddComponent<BoxCollider>();
                               },
                               {0, 7, 0},
                               1}),
    [](const auto& p) { return std::string(p.param.name); });

class Pillar : public PhysicsTest {};

TEST_F(Pillar, TurnedAboutItsAxisAndThenTippedOverIsSeenLying) {
    SceneObject* o = Place("Pillar", {0, 0, 10});
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 4;
    engine.Step();
    // Many small turns that keep the axis add up to nothing...
    for (int i = 0; i < 90; ++i)
        o->GetTransform().Rotate({0, 1, 0});
    EXPECT_NEAR(world->Raycast({0, 1, 0}, {0, 0, 1})->distance, 9.5f, 2e-3f);
    // ...and a tip over after them is one the physics follows: the pillar lies along z.
    o->GetTransform().RotateWorld({90, 0, 0});
    EXPECT_FALSE(world->Raycast({0, 1, 0}, {0, 0, 1}).has_value());
    EXPECT_NEAR(world->Raycast({0, 0, 0}, {0, 0, 1})->distance, 8, 2e-3f);
    engine.Step();
    EXPECT_EQ(world->GetStats().updatedObjects, 0u);
}

// A big level is built in bulk and then settled; rays and contacts must see every collider
// through that, and through the ones that come, go and move afterwards.
class BigLevel : public PhysicsTest {
  protected:
    static constexpr int kSide = 60;  // 3 600 coins, a row every two metres along x

    void SetUp() override {
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x)
                coins.push_back(Place(Name(x, z), {x * 2.0f, 0.5f, z * 2.0f}));
        for (SceneObject* coin : coins)
            AddSphere(coin, 0.3f, true);
    }
    SceneObject& At(int x, int z) { return *coins[static_cast<std::size_t>(z * kSide + x)]; }
    static std::string Name(int x, int z) {
        return "Coin" + std::to_string(x) + "_" + std::to_string(z);
    }
    /// The first coin a ray meets along row `z`, from before its start.
    std::string FirstOnRow(int z) {
        auto hit = world->Raycast({-5, 0.5f, z * 2.0f}, {1, 0, 0});
        return hit ? hit->collider->Object().Name() : "nothing";
    }

    std::vector<SceneObject*> coins;
};

TEST_F(BigLevel, RaysSeeEveryCoinBeforeAndAfterTheLevelSettles) {
    EXPECT_EQ(FirstOnRow(7), Name(0, 7));  // before any step
    engine.RunFrames(3);
    for (int z : {0, 31, kSide - 1})
        EXPECT_EQ(FirstOnRow(z), Name(0, z));
    EXPECT_FALSE(world->Raycast({-5, 0.5f, 1}, {1, 0, 0}).has_value());  // between two rows

    // A handful leave, come back and move once it has settled.
    for (int x = 0; x < 5; ++x)
        At(x, 7).SetActive(false);
    engine.Step();
    EXPECT_EQ(FirstOnRow(7), Name(5, 7));
    At(3, 7).SetActive(true);
    At(40, 8).GetTransform().SetPosition({-1, 0.5f, 14});
    engine.RunFrames(3);
    EXPECT_EQ(FirstOnRow(7), Name(40, 8));
    At(40, 8).GetTransform().SetPosition({-1, 0.5f, 16});
    engine.Step();
    EXPECT_EQ(FirstOnRow(7), Name(3, 7));
    EXPECT_EQ(FirstOnRow(8), Name(40, 8));
}

TEST_F(BigLevel, ABodyRunningAlongARowTouchesEachCoinOnIt) {
    engine.RunFrames(3);
    // Half the level re-registered at once: the still tree is rebuilt under the runner.
    for (int z = kSide / 2; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
            At(x, z).GetComponent<Collider>()->SetEnabled(false);
    SceneObject* runner = Place("Runner", {-2, 0.5f, 2 * 2.0f});
    AddSphere(runner, 0.3f);
    AddBody(runner, false)->SetVelocity({20, 0, 0});
    Log(runner);
    engine.Step();
    for (int z = kSide / 2; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
            At(x, z).GetComponent<Collider>()->SetEnabled(true);
    engine.RunFor(kSide * 2.0 / 20 + 0.5);
    int begins = 0;
    for (const std::string& c : contacts)
        if (c.starts_with("Runner begin Coin")) ++begins;
    EXPECT_EQ(begins, kSide);
    EXPECT_EQ(contacts.front(), "Runner begin " + Name(0, 2));
    EXPECT_EQ(contacts.back(), "Runner end " + Name(kSide - 1, 2));
}
