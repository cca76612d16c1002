/*
 * Checks when the physics reports contacts, to whom and in what order. Logged objects append lines
 * such as "Zone begin Player" to the shared contacts list; an object that is not logged adds none,
 * which is why some tests expect one line per contact and others two. Changes made by code between
 * steps show up in the list only after the next engine.Step(), so each test alternates changes and
 * steps. The expected lists are exact, so order and repeats matter as much as content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/physics_fixture.h"

using namespace platform;
using testing_support::PhysicsTest;
using Lines = std::vector<std::string>;

namespace {

/// Hides its own object at the first contact, the way a collected pickup does.
class HideOnTouch : public Component, public ContactReceiver {
  public:
    // This deactivates the object while contacts are still being reported, so the reporting loop
    // has to cope with a side that vanishes midway.
    void OnContactBegin(Collider&) override { Object().SetActive(false); }
};

}  // namespace

class Contacts : public PhysicsTest {
  protected:
    /// A logged static trigger box.
    SceneObject* Zone(const std::string& name, const Vec3& at, const Vec3& size,
                      SceneObject* parent = nullptr) {
        SceneObject* zone = Place(name, at, parent);
        // The last argument makes the box a trigger. With no body added, the zone counts as
        // static.
        AddBox(zone, size, true);
        Log(zone);
        return zone;
    }
    /// A ball with a body and no gravity, moved by code (kinematic) or by its velocity.
    RigidBody* Ball(const std::string& name, const Vec3& at, float radius, bool kinematic) {
        // The ball is not logged here. A test that wants the ball's own lines must call Log on its
        // object.
        SceneObject* ball = Place(name, at);
        AddSphere(ball, radius);
        return AddBody(ball, false, kinematic);
    }
};

TEST_F(Contacts, BodyCrossingTriggerBeginsAndEndsOnceOnEachSide) {
    Zone("Zone", {0, 0, 0}, {1, 1, 1});
    RigidBody* body = Ball("Player", {-3, 0, 0}, 0.25f, false);
    body->SetVelocity({5, 0, 0});
    SceneObject* player = &body->Object();
    Log(player);

    double beganAt = -1;
    for (int i = 0; i < 75; ++i) {
        engine.Step();
        // Takes the time of the first step with a contact; the -1 start value keeps later steps
        // from overwriting it.
        if (beganAt < 0 && !contacts.empty()) beganAt = engine.GetTime().SinceStart();
    }

    EXPECT_EQ(contacts, (Lines{"Zone begin Player", "Player begin Zone", "Zone end Player",
                               "Player end Zone"}));
    // The sphere's edge reaches the box's face at x = -0.5 after (3 - 0.75) / 5 s.
    EXPECT_NEAR(beganAt, 0.45, 0.03);
    // Past x = 0.75 the ball is clear of the box, so this shows that a trigger lets a body
    // through.
    EXPECT_GT(player->GetTransform().Position().x, 1.0f);
}

// None leaves the collider without a body, which makes it static for the pairing rule.
enum class Body { None, Dynamic, Kinematic };

// One row of the rule table. A is always a trigger, so the cases vary whether B is one too and
// which side has a body.
struct PairCase {
    const char* name;
    Body triggerBody;
    bool otherIsTrigger;
    Body otherBody;
    bool reported;
};

class ContactRule : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactRule, PairIsReportedOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    auto withBody = [&](SceneObject* o, Body body) {
        // Gravity is off so that dynamic bodies stay in the overlap they are placed in.
        if (body != Body::None) AddBody(o, false, body == Body::Kinematic);
    };
    SceneObject* a = Place("A", {0, 0, 0});
    AddBox(a, {2, 2, 2}, true);
    withBody(a, c.triggerBody);
    Log(a);
    // B spans x from 0 to 1, inside A's -1 to 1, so the shapes overlap from the first step and
    // only the rule decides the result.
    SceneObject* b = Place("B", {0.5f, 0, 0});
    AddSphere(b, 0.5f, c.otherIsTrigger);
    withBody(b, c.otherBody);
    Log(b);

    // Three frames with one begin per side expected: a lasting overlap is not reported again.
    engine.RunFrames(3);

    EXPECT_EQ(contacts, (c.reported ? Lines{"A begin B", "B begin A"} : Lines{}));
}

// Two static sides go unreported even when both are triggers, while a body on either side is
// enough. The last argument turns each case's name into the test's suffix, so names must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactRule,
    ::testing::Values(
        PairCase{"StaticTriggerStaticSolid", Body::None, false, Body::None, false},
        PairCase{"StaticTriggerStaticTrigger", Body::None, true, Body::None, false},
        PairCase{"StaticTriggerDynamicSolid", Body::None, false, Body::Dynamic, true},
        PairCase{"StaticTriggerKinematicSolid", Body::None, false, Body::Kinematic, true},
        PairCase{"DynamicTriggerStaticSolid", Body::Dynamic, false, Body::None, true},
        PairCase{"KinematicTriggerStaticTrigger", Body::Kinematic, true, Body::None, true},
        PairCase{"DynamicTriggerDynamicTrigger", Body::Dynamic, true, Body::Dynamic, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Contacts, SolidsTouchingABodyAreNotReported) {
    Floor();
    Log(engine.FindByName("Floor"));
    SceneObject* crate = Place("Crate", {0, 1, 0});
    AddBox(crate, {1, 1, 1});
    AddBody(crate);
    Log(crate);

    // The crate falls and rests on the floor, its centre half its height up. That position proves
    // the two really touched, so the empty list is not due to a miss.
    engine.RunFor(2.0);

    EXPECT_TRUE(contacts.empty());
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, DisabledBodyCountsAsNone) {
    Zone("Zone", {0, 0, 0}, {2, 2, 2});
    RigidBody* body = Ball("Player", {0, 0, 0}, 0.5f, false);
    // Disabled before the first step, the body takes no part from the start, although the shapes
    // already overlap.
    body->SetEnabled(false);

    engine.RunFrames(3);
    EXPECT_TRUE(contacts.empty());

    body->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(contacts, Lines{"Zone begin Player"});

    // Nothing moves here: losing the body is enough to end the contact, as gaining it was enough
    // to begin it.
    body->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(contacts, (Lines{"Zone begin Player", "Zone end Player"}));
}

TEST_F(Contacts, CodeMovesAreSeenByTheNextStep) {
    SceneObject* zone = Zone("Zone", {10, 0, 0}, {1, 1, 1});
    SceneObject* player = &Ball("Player", {0, 0, 0}, 0.25f, true)->Object();
    engine.Step();
    ASSERT_TRUE(contacts.empty());

    player->GetTransform().SetPosition({10, 0, 0});  // a teleport of the body
    engine.Step();
    EXPECT_EQ(contacts, Lines{"Zone begin Player"});

    zone->GetTransform().SetPosition({-10, 0, 0});  // a static trigger moved away by code
    engine.Step();
    EXPECT_EQ(contacts, (Lines{"Zone begin Player", "Zone end Player"}));
}

TEST_F(Contacts, MovingAParentMovesTheTriggersBelowIt) {
    SceneObject* rig = Place("Rig", {10, 0, 0});
    // The position is in world space, so the zone sits at zero offset from the rig. Moving the rig
    // to the origin therefore brings the zone onto the player.
    SceneObject* zone = Zone("Zone", {10, 0, 0}, {1, 1, 1}, rig);
    Ball("Player", {0, 0, 0}, 0.25f, true);
    engine.Step();

    rig->GetTransform().SetPosition({0, 0, 0});
    engine.Step();
    EXPECT_EQ(contacts, Lines{"Zone begin Player"});

    SceneObject* elsewhere = Place("Elsewhere", {0, 50, 0});
    zone->SetParentKeepLocal(elsewhere);  // the same local offset under a parent far away
    engine.Step();
    EXPECT_EQ(contacts, (Lines{"Zone begin Player", "Zone end Player"}));
}

TEST_F(Contacts, TriggerFlagAndSizeWrittenAtRunTimeTakeEffect) {
    SceneObject* block = Place("Block", {0, 0, 0});
    BoxCollider* box = AddBox(block, {1, 1, 1});
    Log(block);
    SceneObject* player = &Ball("Player", {0, 0, 0}, 0.25f, true)->Object();
    engine.Step();
    // Two solids overlap here, which is not reported even though one has a body.
    ASSERT_TRUE(contacts.empty());

    // A plain field write with no call to announce it; the next step has to notice the change by
    // itself.
    box->isTrigger = true;
    engine.Step();
    EXPECT_EQ(contacts, Lines{"Block begin Player"});

    player->GetTransform().SetPosition({2, 0, 0});
    // This step must come before the resize. The player at x = 2 is outside the half-unit box, so
    // the first contact ends; at size 6 the box reaches x = 3 and a second one begins.
    engine.Step();
    box->size = Vec3{6, 1, 1};  // grows back over the player
    engine.Step();
    // The shapes still overlap, but with neither side a trigger the pair stops counting and the
    // contact ends.
    box->isTrigger = false;
    engine.Step();
    EXPECT_EQ(contacts, (Lines{"Block begin Player", "Block end Player", "Block begin Player",
                               "Block end Player"}));
}

// ------------------------------------------------------------ one side leaves

enum class Leave { DeactivateObject, DisableCollider, DestroyObject, DestroyCollider };

// The expected lines cover only what follows the leaving, since SetUp clears the begins.
struct LeaveCase {
    const char* name;
    Leave how;
    bool playerLeaves;  // else the zone leaves
    Lines afterLeaving;
};

class SideLeaves : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {
  protected:
    // Starts each case from a contact in progress. The zone is placed first, which puts its line
    // first in the list.
    void SetUp() override {
        zone = Place("Zone", {0, 0, 0});
        zoneCollider = AddBox(zone, {2, 2, 2}, true);
        Log(zone);
        player = Place("Player", {0, 0, 0});
        playerCollider = AddSphere(player, 0.5f);
        AddBody(player, false, true);
        Log(player);
        engine.Step();
        ASSERT_EQ(contacts, (Lines{"Zone begin Player", "Player begin Zone"}));
        contacts.clear();
    }
    // Object-wide ways of leaving use o and collider-only ones use c, so the caller must pass a
    // collider belonging to that object.
    void Apply(Leave how, SceneObject* o, Collider* c) {
        switch (how) {
            case Leave::DeactivateObject:
                return o->SetActive(false);
            case Leave::DisableCollider:
                return c->SetEnabled(false);
            case Leave::DestroyObject:
                return engine.Destroy(o);
            case Leave::DestroyCollider:
                return engine.Destroy(c);
        }
    }
    SceneObject* zone = nullptr;
    SceneObject* player = nullptr;
    Collider* zoneCollider = nullptr;
    Collider* playerCollider = nullptr;
};

// The leaving side hears nothing. The staying side hears an end if the other was switched off, but
// none if it was destroyed, as there would be nothing left to name. Running three frames also
// catches a late or repeated end.
TEST_P(SideLeaves, StayingSideHearsTheEndUnlessTheOtherIsGone) {
    const LeaveCase& c = GetParam();
    SceneObject* leaving = c.playerLeaves ? player : zone;
    Apply(c.how, leaving, c.playerLeaves ? playerCollider : zoneCollider);
    engine.RunFrames(3);
    EXPECT_EQ(contacts, c.afterLeaving);
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideLeaves,
    ::testing::Values(
        LeaveCase{"PlayerDeactivated", Leave::DeactivateObject, true, {"Zone end Player"}},
        LeaveCase{"PlayerColliderDisabled", Leave::DisableCollider, true, {"Zone end Player"}},
        LeaveCase{"PlayerDestroyed", Leave::DestroyObject, true, {}},
        LeaveCase{"PlayerColliderDestroyed", Leave::DestroyCollider, true, {}},
        LeaveCase{"ZoneDeactivated", Leave::DeactivateObject, false, {"Player end Zone"}},
        LeaveCase{"ZoneColliderDisabled", Leave::DisableCollider, false, {"Player end Zone"}},
        LeaveCase{"ZoneDestroyed", Leave::DestroyObject, false, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SideLeaves, ComingBackInsideBeginsAgain) {
    // The zone stays in place while the player leaves, so it keeps its earlier place in the order
    // and hears the new begin first.
    player->SetActive(false);
    engine.Step();
    player->SetActive(true);
    engine.Step();
    EXPECT_EQ(contacts, (Lines{"Zone end Player", "Zone begin Player", "Player begin Zone"}));
}

TEST_F(SideLeaves, LeavingAndComingBackBeforeAStepEndsTheOldContactAndBeginsANewOne) {
    // By the time of the step the collider looks as it did before, yet the old contact is not
    // carried over. Only the player hears the end, because the zone is the side that left.
    zoneCollider->SetEnabled(false);
    zoneCollider->SetEnabled(true);
    engine.Step();
    // The zone joined again after the player, so the player hears the new begin first.
    EXPECT_EQ(contacts, (Lines{"Player end Zone", "Player begin Zone", "Zone begin Player"}));
}

TEST_F(Contacts, PickupsHidingThemselvesDuringTheirReportsLeaveTheRestIntact) {
    for (const char* name : {"Coin1", "Coin2"}) {
        // Both coins share one spot, so a single move makes two contacts in the same step.
        SceneObject* coin = Place(name, {2, 0, 0});
        AddSphere(coin, 0.5f, true);
        Log(coin);
        coin->AddComponent<HideOnTouch>();
    }
    SceneObject* player = &Ball("Player", {0, 0, 0}, 0.5f, true)->Object();
    Log(player);
    // With centres 2 apart and radii adding up to 1, nothing touches yet; the begins come from the
    // move below.
    engine.Step();

    player->GetTransform().SetPosition({2, 0, 0});
    engine.Step();
    // Each coin hides itself in its own begin; the player still hears both begins, and both
    // ends at the next step.
    EXPECT_EQ(contacts, (Lines{"Coin1 begin Player", "Player begin Coin1", "Coin2 begin Player",
                               "Player begin Coin2"}));
    // The hidden coins get no end lines of their own, so this step adds two lines, not four.
    engine.Step();
    ASSERT_EQ(contacts.size(), 6u);
    EXPECT_EQ(contacts[4], "Player end Coin1");
    EXPECT_EQ(contacts[5], "Player end Coin2");
    engine.RunFrames(3);
    EXPECT_EQ(contacts.size(), 6u);
}

TEST_F(Contacts, StaticTriggersPairOnlyWithWhatHasABody) {
    Floor();
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            AddSphere(Place("Coin", {x * 2.0f, 0.5f, z * 2.0f}), 0.5f, true);
    // Runs along the row at z = 0. Its centre is half a unit above the coins' centres, close
    // enough to touch them while its underside clears the floor.
    Ball("Player", {-5, 1, 0}, 0.5f, false)->SetVelocity({5, 0, 0});

    int touched = 0;
    for (int i = 0; i < 200; ++i) {
        engine.Step();
        const PhysicsWorld::Stats s = world->GetStats();
        // The floor and 900 coins overlap one another, but only the player's neighbours are
        // ever tested against it.
        EXPECT_LE(s.candidatePairs, 6u) << "step " << i;
        // Sums over steps, so a coin counts once for each step it is touched. The total only has
        // to be positive, to show that the low pair count was not reached by missing real
        // contacts.
        touched += static_cast<int>(s.touchingPairs);
    }
    EXPECT_GT(touched, 0);
    // 900 coins, the floor and the player.
    EXPECT_EQ(world->GetStats().colliders, 902u);
}
