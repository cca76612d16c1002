/*
 * Checks that VentilationFlight lifts a player inside its collider by rewriting the body's
 * velocity at each step. The first fixture runs without physics and delivers contacts by hand, so
 * the velocities seen are exactly what the component wrote. The second uses the real world, where
 * gravity and the collider's edges shape the movement. In both, an entry makes the player's body
 * known and a step applies the lift.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level/ventilation_flight.h"
#include "platform/physics/contact_receiver.h"
#include "support/physics_fixture.h"

using namespace platform;

struct VentCase {
    const char* name;
    // The upward speed given to the vent; it comes back as y in `after`, whatever y was before.
    float value;
    Vec3 before;
    Vec3 after;
};

class VentilationFlightTest : public testing_support::EngineTest {
  protected:
    // With no physics world there is no gravity, so a velocity changes only if a component changes
    // it.
    VentilationFlightTest() : EngineTest(testing_support::WithoutPhysics()) {}
    void SetUp() override {
        SceneObject* ventObject = engine.CreateObject("Vent");
        ventCollider = ventObject->AddComponent<BoxCollider>();
        vent = ventObject->AddComponent<VentilationFlight>();
        player = MakePlayer(engine);
        playerCollider = player->AddComponent<CapsuleCollider>();
        body = player->AddComponent<RigidBody>();
        // Lets the components start before a test delivers a contact to them.
        engine.Step();
    }
    VentilationFlight* vent = nullptr;
    Collider* ventCollider = nullptr;
    SceneObject* player = nullptr;
    Collider* playerCollider = nullptr;
    RigidBody* body = nullptr;
};

class VentVelocity : public VentilationFlightTest,
                     public ::testing::WithParamInterface<VentCase> {};

TEST_P(VentVelocity, EachStepSetsTheRiseAndDropsTheZSpeed) {
    vent->_value = GetParam().value;
    platform::DeliverContact(*ventCollider, *playerCollider, true);
    // Set after the contact, so the result must come from the step and not from the entry itself.
    // For {2, -7, 4} and a value of 5 the step keeps x, replaces -7 by 5 and clears z, giving {2,
    // 5, 0}.
    body->SetVelocity(GetParam().before);
    engine.Step();
    EXPECT_TRUE(Near(body->Velocity(), GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Cases, VentVelocity,
                         ::testing::Values(VentCase{"Default", 5.0f, {2, -7, 4}, {2, 5, 0}},
                                           VentCase{"AtRest", 5.0f, {0, 0, 0}, {0, 5, 0}},
                                           VentCase{"Stronger", 8.0f, {-3, 1, -9}, {-3, 8, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(VentilationFlightTest, LeavingStopsTheLiftButKeepsTheBody) {
    platform::DeliverContact(*ventCollider, *playerCollider, true);
    // The last argument tells entry (true) from exit (false).
    platform::DeliverContact(*ventCollider, *playerCollider, false);
    body->SetVelocity({2, -7, 4});
    engine.Step();
    EXPECT_TRUE(Near(body->Velocity(), {2, -7, 4}));
    // Remembering the body and lifting it are separate states: after an exit the flag is what
    // stops the lift, so a known body does not mean a player is inside.
    EXPECT_EQ(vent->PlayerBody(), body);
    EXPECT_FALSE(vent->IsPlayerInCollider());
}

TEST_F(VentilationFlightTest, OthersAndBodilessPlayersAreNotLifted) {
    SceneObject* crate = engine.CreateObject("Crate");
    auto* crateBody = crate->AddComponent<RigidBody>();
    platform::DeliverContact(*ventCollider, *crate->AddComponent<BoxCollider>(), true);
    engine.Step();
    EXPECT_TRUE(Near(crateBody->Velocity(), Vec3::Zero()));
    EXPECT_FALSE(vent->IsPlayerInCollider());

    SceneObject* ghost = engine.CreateObject("Ghost");
    // Has the player's tag but no RigidBody. The vent must take the entry, report it and get
    // through the next step with no body to lift.
    ghost->SetTag("Player");
    platform::DeliverContact(*ventCollider, *ghost->AddComponent<BoxCollider>(), true);
    engine.Step();
    EXPECT_EQ(vent->PlayerBody(), nullptr) << "the body of the latest player entry";
    // The crate's entry adds nothing here: an object that is not the player is passed over
    // silently.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("VentilationFlight on 'Vent': the player 'Ghost' has no RigidBody"),
              std::string::npos)
        << Errors()[0];
    EXPECT_TRUE(Texts(LogLevel::Warning).empty());
}

class VentilationFlightInWorld : public testing_support::PhysicsTest {};

TEST_F(VentilationFlightInWorld, LiftsAPlayerStandingInItUpToItsTopAndHoldsItThere) {
    Floor();
    SceneObject* vent = Place("Vent", {0, 3, 0});
    // Centred at y = 3 and 6 high, the zone reaches from the floor to y = 6.
    AddBox(vent, {2, 6, 2}, true);
    vent->AddComponent<VentilationFlight>();
    SceneObject* player = MakePlayer(engine);
    player->GetTransform().SetPosition({0, 1, 0});
    player->AddComponent<CapsuleCollider>();
    RigidBody* body = AddBody(player);
    // Keeps the capsule upright, so its foot stays 1 below its centre and the heights below hold.
    body->keepRotation = true;

    engine.RunFor(0.5);
    // Set to 5 before each step, less one step of gravity.
    EXPECT_NEAR(body->Velocity().y, 5 - 9.81f * kStep, 0.01f);
    // The centre starts at y = 1 and climbs for 0.5 s at about 4.8, the net speed checked above,
    // which gives roughly 3.4.
    EXPECT_NEAR(player->GetTransform().Position().y, 1 + 0.5f * 4.8f, 0.15f);

    // The capsule leaves through the top once its foot is above y = 6 (its centre above 7),
    // rises on a little, falls back in and is lifted again.
    float lowest = 100, highest = -100;
    for (int i = 0; i < 250; ++i) {
        engine.Step();
        // Leaves out the climb. From 3.4 to 7 takes about 0.75 s more, so the player has been at
        // the top for a while by 2 s.
        if (engine.GetTime().SinceStart() < 2.0) continue;
        lowest = std::min(lowest, player->GetTransform().Position().y);
        highest = std::max(highest, player->GetTransform().Position().y);
    }
    EXPECT_GT(lowest, 6.0f);
    // The rise after leaving is v² / 2g: 4.8² / 19.62 is about 1.17, so the centre should peak
    // near 8.17. The extra 0.2 allows for the step size.
    EXPECT_LT(highest, 7 + 4.8f * 4.8f / (2 * 9.81f) + 0.2f);
}
