/*
 * Checks a trigger that hurts the player on entry and then holds off until a cooldown has passed.
 * Most tests hand enter and leave reports straight to the colliders, which makes the timing exact;
 * the last one lets moving bodies produce the contacts. What ties the entries together is the
 * hazard's timer: it adds up physics time while its object is active, a hit starts it again, and
 * an entry that does not hit leaves it running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/damage_dealing_collider.h"
#include "platform/physics/contact_receiver.h"
#include "support/physics_fixture.h"

using namespace platform;

// Builds one hazard and one player with health, and keeps plain pointers to objects the engine
// made; the fixture deletes none of them.
class DamageDealingColliderTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        hazardObject = engine.CreateObject("Spikes");
        hazardCollider = hazardObject->AddComponent<BoxCollider>();
        hazardCollider->isTrigger = true;
        hazard = hazardObject->AddComponent<DamageDealingCollider>();
        player = MakePlayer(engine);
        playerCollider = player->AddComponent<SphereCollider>();
        health = player->GetComponent<Health>();
        ASSERT_NE(health, nullptr);
    }
    /// The player enters and leaves the hazard, as the physics would report it.
    void EnterAndLeave() {
        // The last argument tells entering (true) from leaving (false). Both reports come without
        // a physics step between them, so a pair adds nothing to the hazard's timer.
        platform::DeliverContact(*hazardCollider, *playerCollider, true);
        platform::DeliverContact(*hazardCollider, *playerCollider, false);
    }
    SceneObject* hazardObject = nullptr;
    Collider* hazardCollider = nullptr;
    DamageDealingCollider* hazard = nullptr;
    SceneObject* player = nullptr;
    Collider* playerCollider = nullptr;
    Health* health = nullptr;
};

TEST_F(DamageDealingColliderTest, DefaultsDealAThousandAtOnceWithAZeroHitPoint) {
    // The maximum is raised along with the health so that the player outlives the hit: 5000 - 1 -
    // 1000 = 3999.
    health->maxHealth = 5000;
    health->SetCurrentHealth(5000);
    // Leaves a hit point of {5, 5, 5} behind, so that the zero read below must have been written
    // by the hazard.
    health->ApplyDamage(1, {5, 5, 5});
    EnterAndLeave();
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 3999);
    EXPECT_TRUE(Near(health->LastHitPoint(), Vec3::Zero()));

    // With the kit's own maximum of 100 the first hit is deadly.
    SceneObject* other = MakePlayer(engine, "Other");
    Collider* otherCollider = other->AddComponent<SphereCollider>();
    platform::DeliverContact(*hazardCollider, *otherCollider, true);
    Health* otherHealth = other->GetComponent<Health>();
    ASSERT_NE(otherHealth, nullptr);
    EXPECT_TRUE(otherHealth->IsDead());
}

// Physics steps of 0.125 s keep the sums exact. Each entry says how many steps pass before
// it and whether it hits.
struct Entry {
    int stepsBefore;
    bool hits;
};
// One run against one hazard. The entries are played in order and share its timer, so whether one
// hits depends on those before it.
struct CooldownCase {
    const char* name;
    float cooldown;
    std::vector<Entry> entries;
};

class DamageCooldown : public DamageDealingColliderTest,
                       public ::testing::WithParamInterface<CooldownCase> {};

// Frame time and physics step are equal, so each frame run holds one step: 16 frames make 2.0 s.
// The expected health is carried from entry to entry, which makes a wrong hit or a missed one fail
// at its own index.
TEST_P(DamageCooldown, CountsPhysicsTimeSinceTheLastHit) {
    engine.GetTime().SetFrameTime(0.125f);
    engine.GetTime().SetPhysicsStepTime(0.125f);
    // Small enough for the player's 100 health to last through the entries; the default of 1000
    // would kill at the first hit, and the dead are not hit again.
    hazard->_damageAmount = 10;
    hazard->_timeBeforeNextAttack = GetParam().cooldown;
    float expected = health->CurrentHealth();
    int index = 0;
    for (const Entry& entry : GetParam().entries) {
        engine.RunFrames(entry.stepsBefore);
        EnterAndLeave();
        if (entry.hits) expected -= 10;
        EXPECT_FLOAT_EQ(health->CurrentHealth(), expected) << "entry " << index;
        ++index;
    }
}

// The timer starts at 0 on creation, so the first hit has to wait as well. In TooSoonAfterCreation
// the entries come at 1.0, 1.875 and 2.0 s, and the last one hits because reaching the cooldown is
// enough. With a cooldown of 0, entries hit even with no step between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageCooldown,
    ::testing::Values(
        // 1.5 s after the hit is too soon, and does not restart the count; 2.0 s is enough.
        CooldownCase{"EarlyEntryAfterAHit", 2.0f, {{16, true}, {12, false}, {4, true}}},
        CooldownCase{"ExactlyTheCooldown", 2.0f, {{16, true}, {16, true}}},
        CooldownCase{"TooSoonAfterCreation", 2.0f, {{8, false}, {7, false}, {1, true}}},
        CooldownCase{"NoCooldownHitsEveryEntry", 0.0f, {{0, true}, {0, true}, {1, true}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Four steps give 0.5 s, the four while inactive add nothing, and two more give 0.25 s, 0.75 s in
// all. Counting while inactive would read 1.25, and starting over on activation 0.25.
TEST_F(DamageDealingColliderTest, CountsOnlyWhileItsObjectIsActive) {
    engine.GetTime().SetFrameTime(0.125f);
    engine.GetTime().SetPhysicsStepTime(0.125f);
    engine.RunFrames(4);
    hazardObject->SetActive(false);
    engine.RunFrames(4);
    hazardObject->SetActive(true);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(hazard->Timer(), 0.75f);
}

// The timer stands at 3 x 0.5 = 1.5 s, past the cooldown of 1 s, so that the target alone can be
// the reason for no hit. A hit would restart the timer, so a reading that stays at 1.5 shows that
// none was counted.
TEST_F(DamageDealingColliderTest, IgnoresTheDeadOthersAndThoseWithoutHealth) {
    hazard->_timeBeforeNextAttack = 1;
    engine.GetTime().SetFrameTime(0.5f);
    engine.GetTime().SetPhysicsStepTime(0.5f);
    engine.RunFrames(3);
    ASSERT_FLOAT_EQ(hazard->Timer(), 1.5f);

    health->ApplyDamage(100, {});
    ASSERT_TRUE(health->IsDead());
    EnterAndLeave();
    EXPECT_FLOAT_EQ(hazard->Timer(), 1.5f) << "no hit, so the count goes on";

    // The crate has health but not the player's tag; the ghost below has the tag but no health.
    SceneObject* crate = engine.CreateObject("Crate");
    Health* crateHealth = crate->AddComponent<Health>();
    Collider* crateCollider = crate->AddComponent<BoxCollider>();
    platform::DeliverContact(*hazardCollider, *crateCollider, true);
    EXPECT_FLOAT_EQ(crateHealth->CurrentHealth(), 100);

    SceneObject* ghost = engine.CreateObject("Ghost");
    ghost->SetTag("Player");
    platform::DeliverContact(*hazardCollider, *ghost->AddComponent<BoxCollider>(), true);
    EXPECT_FLOAT_EQ(hazard->Timer(), 1.5f);
    EXPECT_TRUE(Errors().empty());
}

// Uses bodies and colliders that really move and overlap, where the fixture above reports the
// contacts by hand.
class DamageDealingColliderInWorld : public testing_support::PhysicsTest {};

TEST_F(DamageDealingColliderInWorld, StayingInsideHitsOnceAndComingBackHitsAgain) {
    SceneObject* spikes = Place("Spikes", {0, 0, 0});
    AddBox(spikes, {2, 2, 2}, true);
    spikes->AddComponent<DamageDealingCollider>()->_damageAmount = 10;
    SceneObject* player = MakePlayer(engine);
    player->GetTransform().SetPosition({-3, 0, 0});
    AddSphere(player, 0.25f);
    RigidBody* body = AddBody(player, false);
    Health* health = player->GetComponent<Health>();

    // 6 units per second for 0.5 s carries the player about 3 units, from x = -3 to the middle of
    // the spikes.
    body->SetVelocity({6, 0, 0});
    engine.RunFor(0.5);
    body->SetVelocity({0, 0, 0});
    ASSERT_NEAR(player->GetTransform().Position().x, 0, 0.5f);
    // Three seconds of rest inside the trigger cost nothing more: 100 - 10 = 90, because the entry
    // deals the damage and staying does not.
    engine.RunFor(3.0);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 90);

    // Out on the far side by about 3 units and back by the same way, which makes a second entry
    // and brings the health from 90 to 80.
    body->SetVelocity({6, 0, 0});
    engine.RunFor(0.5);
    body->SetVelocity({-6, 0, 0});
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 80);
}
