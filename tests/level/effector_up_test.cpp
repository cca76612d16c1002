/*
 * Checks a zone that moves the player along the zone's own up axis for as long as they count as
 * inside. Contacts are reported by hand and the engine runs without physics, so a change of
 * position can only come from the zone. The zone looks for the player's body in its first frame,
 * and failing that takes it from the player who enters. This is why the tests step the engine once
 * before they report a contact.
 */
#include <gtest/gtest.h>

#include "level/effector_up.h"
#include "platform/physics/contact_receiver.h"
#include "support/physics_fixture.h"

using namespace platform;

class EffectorUpTest : public testing_support::EngineTest {
  protected:
    // Without physics a body's velocity does not move its object, so the {1, 2, 3} set in the
    // first test cannot mix with the push. Physics time still advances, by one step of 0.125 s a
    // frame.
    EffectorUpTest() : EngineTest(testing_support::WithoutPhysics()) {}
    void SetUp() override {
        engine.GetTime().SetFrameTime(0.125f);
        engine.GetTime().SetPhysicsStepTime(0.125f);
    }
    // Without a body playerBody stays null. Called before the first step, it gives the zone a
    // player to find; called after it, the zone has to learn of the player on entry.
    SceneObject* Player(bool withBody = true) {
        SceneObject* p = MakePlayer(engine);
        playerCollider = p->AddComponent<SphereCollider>();
        if (withBody) playerBody = p->AddComponent<RigidBody>();
        return p;
    }
    EffectorUp* Effector() {
        effectorObject = engine.CreateObject("Effector");
        effectorCollider = effectorObject->AddComponent<BoxCollider>();
        return effectorObject->AddComponent<EffectorUp>();
    }
    SceneObject* effectorObject = nullptr;
    Collider* effectorCollider = nullptr;
    Collider* playerCollider = nullptr;
    RigidBody* playerBody = nullptr;
};

TEST_F(EffectorUpTest, PushesAlongItsOwnUpAxisWithoutTouchingTheVelocity) {
    SceneObject* player = Player();
    RigidBody* body = playerBody;
    body->SetVelocity({1, 2, 3});
    EffectorUp* effector = Effector();
    // Turned so that its up axis lies along the world's x axis; where it stands and how big
    // it is do not matter.
    Transform& t = effectorObject->GetTransform();
    t.SetRotation(Quat::AngleAxis(-90, Vec3::Forward()));
    ASSERT_TRUE(Near(t.Up(), {1, 0, 0}));
    t.SetPosition({10, 10, 10});
    t.SetLocalScale({5, 5, 5});
    engine.Step();  // its first frame finds the player's body
    ASSERT_EQ(effector->PlayerBody(), body);

    // Eight steps of 0.125 s at the default force of 3 move the player 3 x 8 x 0.125 = 3 units,
    // along x because the zone is turned. The velocity keeps its value, so the push goes through
    // the position.
    platform::DeliverContact(*effectorCollider, *playerCollider, true);
    engine.RunFrames(8);  // one second of physics time
    EXPECT_TRUE(Near(player->GetTransform().Position(), {3, 0, 0}));
    EXPECT_TRUE(Near(body->Velocity(), {1, 2, 3}));

    platform::DeliverContact(*effectorCollider, *playerCollider, false);
    engine.RunFrames(8);
    EXPECT_TRUE(Near(player->GetTransform().Position(), {3, 0, 0}));
}

// Being inside is a flag, not a count of colliders: the feet leaving ends the push although the
// other collider never left. A count would still stand at one, and the four steps would move the
// player 3 x 4 x 0.125 = 1.5 units.
TEST_F(EffectorUpTest, FirstExitOfAnyPlayerColliderEndsThePush) {
    SceneObject* player = Player();
    Collider* feet = player->AddComponent<BoxCollider>();
    Effector();
    engine.Step();
    platform::DeliverContact(*effectorCollider, *playerCollider, true);
    platform::DeliverContact(*effectorCollider, *feet, true);
    platform::DeliverContact(*effectorCollider, *feet, false);
    engine.RunFrames(4);
    EXPECT_TRUE(Near(player->GetTransform().Position(), Vec3::Zero()));
}

// The missing player is reported in the first frame, but the zone stays in use: the entry below
// supplies the body, and the full push of 3 units in a second follows.
TEST_F(EffectorUpTest, WithoutAPlayerAtItsFirstFrameItTakesTheOneThatEnters) {
    EffectorUp* effector = Effector();
    engine.Step();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("EffectorUp on 'Effector': no active object"), std::string::npos);

    SceneObject* player = Player();
    platform::DeliverContact(*effectorCollider, *playerCollider, true);
    EXPECT_EQ(effector->PlayerBody(), playerBody);
    engine.RunFrames(8);
    EXPECT_TRUE(Near(player->GetTransform().Position(), {0, 3, 0}));
}

TEST_F(EffectorUpTest, PlayerWithoutABodyIsReportedAndNotPushed) {
    SceneObject* player = Player(false);
    Effector();
    engine.Step();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("'Player' has no RigidBody"), std::string::npos);
    // The entry gives the zone a second chance to look for a body. It still finds none, and
    // neither this nor the steps after it add another error.
    platform::DeliverContact(*effectorCollider, *playerCollider, true);
    engine.RunFrames(4);
    EXPECT_TRUE(Near(player->GetTransform().Position(), Vec3::Zero()));
    EXPECT_EQ(Errors().size(), 1u) << "reported once, not at every step";
}

TEST_F(EffectorUpTest, OtherCollidersAreIgnored) {
    Player();
    EffectorUp* effector = Effector();
    engine.Step();
    // The crate gets a body of its own, so a missing body cannot be why it stays put; what sets it
    // apart is that it is not tagged as the player.
    SceneObject* crate = engine.CreateObject("Crate");
    crate->AddComponent<RigidBody>();
    platform::DeliverContact(*effectorCollider, *crate->AddComponent<BoxCollider>(), true);
    EXPECT_FALSE(effector->IsPlayerEntered());
    engine.RunFrames(4);
    EXPECT_TRUE(Near(crate->GetTransform().Position(), Vec3::Zero()));
}
