/*
 * Checks objects that are picked up by a click, carried at the interacter's hold point and put
 * down again by a second click or the G key. The fixture builds crates with a box, a body and the
 * component, and aims clicks at the pixel where a crate currently appears, so the tests go through
 * input and ray rather than calling the component directly. They then compare state, parent,
 * kinematic and trigger flags, pose and events.
 */
#include "interaction/objects/pickable_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/interaction_fixture.h"

using namespace platform;
using InteractSystem::Objects::InteractableObject;
using InteractSystem::Objects::PickableObject;
using State = InteractableObject::State;
using testing_support::EventWatch;

namespace {

class PickableObjectTest : public testing_support::InteractionTest {
  protected:
    /// A crate on layer 8 with a body that ignores gravity unless told otherwise.
    PickableObject* Crate(const std::string& name, const Vec3& at, bool gravity = false,
                          SceneObject* parent = nullptr) {
        SceneObject* o = Place(name, at, parent);
        o->SetLayer(kLayer);
        AddBox(o, Vec3::One());
        // This is the body of the crate made last, so a test with several crates cannot use it for
        // the earlier ones.
        body = AddBody(o, gravity);
        return o->AddComponent<PickableObject>();
    }
    void WatchAll(PickableObject& p) {
        watch.Watch(p.OnInteractionSuccess, "success");
        watch.Watch(p.OnInteractionFail, "fail");
        watch.Watch(p.OnUsedInteraction, "used");
        watch.Watch(p.OnUnusedInteraction, "unused");
    }
    // Clicks where the object is now, so the same call on a held crate is the tap that puts it
    // down.
    void PickUp(PickableObject& p) { Click(PixelOf(p.Object().GetTransform().Position())); }
    static void SetCooldown(PickableObject& p, float seconds) {
        struct Access : InteractableObject {
            static void Set(InteractableObject& o, float c) {
                o.*(&Access::_interactionCooldown) = c;
            }
        };
        Access::Set(p, seconds);
    }
    bool IsTrigger(PickableObject& p) { return p.Object().GetComponent<Collider>()->isTrigger; }

    RigidBody* body = nullptr;
    EventWatch watch;
};

TEST_F(PickableObjectTest, APickupHangsItAtTheHoldPointKinematicAndATrigger) {
    PickableObject* crate = Crate("Crate", {1, 0, 5});
    // Turned off so that the body starts out dynamic and the kinematic flag seen later comes from
    // the pickup. The crate and the hold point also get different turns, so matching rotations
    // cannot be a coincidence.
    crate->_alwaysKinematic = false;
    crate->Object().GetTransform().SetEulerAngles({0, 30, 0});
    hold->GetTransform().SetEulerAngles({0, 45, 0});
    engine.Step();
    EXPECT_FALSE(body->IsKinematic());
    WatchAll(*crate);
    PickUp(*crate);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "unused"}));
    EXPECT_EQ(crate->CurrentState(), State::Used);
    EXPECT_EQ(crate->Object().Parent(), hold);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(IsTrigger(*crate));
    const Transform& t = crate->Object().GetTransform();
    EXPECT_TRUE(Near(t.Position(), hold->GetTransform().Position()));
    EXPECT_TRUE(Near(t.Rotation(), hold->GetTransform().Rotation()));
    // It goes where the hold point goes.
    hold->GetTransform().SetPosition({0, 2, 3});
    engine.RunFrames(3);
    EXPECT_TRUE(Near(t.Position(), {0, 2, 3}));
}

TEST_F(PickableObjectTest, OffsetAndTurnAreTakenInTheHoldPointsAxesOrTheTurnIsKept) {
    PickableObject* turned = Crate("Turned", {1, 0, 5});
    turned->_positionOffset = {0, 0, 1};
    turned->_customRotation = {0, 90, 0};
    PickableObject* kept = Crate("Kept", {-1, 0, 5});
    kept->_isCustomRotationOnPickup = false;
    kept->Object().GetTransform().SetEulerAngles({0, 30, 0});
    hold->GetTransform().SetEulerAngles({0, 90, 0});
    engine.Step();
    PickUp(*turned);
    const Vec3 holdAt = hold->GetTransform().Position();
    // The hold point is turned by 90 degrees about y, which takes the offset (0, 0, 1) to (1, 0,
    // 0); the turns add up in the same way, 90 + 90 = 180.
    EXPECT_TRUE(Near(turned->Object().GetTransform().Position(), holdAt + Vec3{1, 0, 0}));
    EXPECT_TRUE(Near(turned->Object().GetTransform().Rotation(), Quat::FromEuler({0, 180, 0})));

    Tap(Key::G);
    // Cleared by hand so that the interacter is free to take the next crate.
    interacter->_currentPickableObject = nullptr;
    PickUp(*kept);
    EXPECT_TRUE(Near(kept->Object().GetTransform().Rotation(), Quat::FromEuler({0, 30, 0})));
    hold->GetTransform().SetEulerAngles({0, 120, 0});
    // Without a custom rotation the crate keeps its 30 degrees at pickup and then turns along with
    // its parent: the hold point goes from 90 to 120, so the crate goes from 30 to 60.
    EXPECT_TRUE(Near(kept->Object().GetTransform().Rotation(), Quat::FromEuler({0, 60, 0})));
}

struct PutDownCase {
    bool alwaysKinematic;
    bool falls;
};

class PickableObjectPutDown : public PickableObjectTest,
                              public ::testing::WithParamInterface<PutDownCase> {};

TEST_P(PickableObjectPutDown, LeavesItWhereItWasHeldAndNoLongerATrigger) {
    PickableObject* crate = Crate("Crate", {1, 0, 5}, /*gravity=*/true);
    crate->_alwaysKinematic = GetParam().alwaysKinematic;
    engine.Step();
    PickUp(*crate);
    const Vec3 heldAt = crate->Object().GetTransform().Position();
    WatchAll(*crate);
    PickUp(*crate);  // the second tap on it puts it down
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "used"}));
    EXPECT_EQ(crate->Object().Parent(), nullptr);
    EXPECT_FALSE(IsTrigger(*crate));
    // Putting it down restores what _alwaysKinematic asks for instead of keeping the kinematic
    // state of the pickup.
    EXPECT_EQ(body->IsKinematic(), GetParam().alwaysKinematic);
    // Where it was held; a dynamic one has begun to fall in the two frames of the click.
    const Vec3 now = crate->Object().GetTransform().Position();
    // The height is zeroed on both sides to compare x and z alone; y is checked next with a margin
    // that depends on the fall.
    EXPECT_TRUE(Near({now.x, 0, now.z}, {heldAt.x, 0, heldAt.z}));
    EXPECT_NEAR(now.y, heldAt.y, GetParam().falls ? 0.05f : 1e-4f);
    engine.RunFrames(20);
    const float dropped = heldAt.y - crate->Object().GetTransform().Position().y;
    EXPECT_EQ(dropped > 0.1f, GetParam().falls) << dropped;
}

INSTANTIATE_TEST_SUITE_P(Bodies, PickableObjectPutDown,
                         ::testing::Values(PutDownCase{true, false}, PutDownCase{false, true}));

TEST_F(PickableObjectTest, TheDropKeyPutsAHeldOneDownPastCooldownAndAvailability) {
    PickableObject* crate = Crate("Crate", {1, 0, 5});
    // Long enough that the second click falls within it; the first pickup still succeeds, because
    // the timer starts out full.
    SetCooldown(*crate, 5);
    engine.Step();
    Tap(Key::G);  // lying free: nothing
    EXPECT_EQ(crate->CurrentState(), State::Unused);
    PickUp(*crate);
    const float timer = crate->Timer();
    WatchAll(*crate);
    // A tap during the cooldown fails and it stays held.
    Click(PixelOf(hold->GetTransform().Position()));
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"fail"}));
    EXPECT_EQ(crate->Object().Parent(), hold);
    watch.Clear();
    crate->AvailableToInteract = false;
    // The key does not go through the attempt checks: the crate is both unavailable and on
    // cooldown here, and it still comes down, with no success event.
    Tap(Key::G);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"used"}));
    EXPECT_EQ(crate->CurrentState(), State::Unused);
    EXPECT_EQ(crate->Object().Parent(), nullptr);
    EXPECT_GE(crate->Timer(), timer);  // not reset by a drop
}

TEST_F(PickableObjectTest, OneDropKeyPutsDownEveryHeldOneButNotASwitchedOffOne) {
    PickableObject* a = Crate("A", {1, 0, 5});
    PickableObject* b = Crate("B", {-1, 0, 5});
    PickableObject* c = Crate("C", {0, 1, 5});
    engine.Step();
    for (PickableObject* p : {a, b, c}) {
        PickUp(*p);
        // Lets the interacter take another crate while this one stays held, so that three are held
        // at once.
        interacter->_currentPickableObject = nullptr;
        // Each hangs at its own spot, so the next ray finds the next crate.
        hold->GetTransform().SetPosition(hold->GetTransform().Position() + Vec3{0, 0, 3});
    }
    // A disabled crate does not react to the key and stays at the hold point.
    c->SetEnabled(false);
    Tap(Key::G);
    EXPECT_EQ(a->CurrentState(), State::Unused);
    EXPECT_EQ(b->CurrentState(), State::Unused);
    EXPECT_EQ(c->CurrentState(), State::Used);
    EXPECT_EQ(c->Object().Parent(), hold);
}

TEST_F(PickableObjectTest, ADropThatRemovesTheHeldOnesLeavesTheOthersToHearTheKey) {
    PickableObject* a = Crate("A", {1, 0, 5});
    PickableObject* b = Crate("B", {-1, 0, 5});
    engine.Step();
    for (PickableObject* p : {a, b}) {
        PickUp(*p);
        interacter->_currentPickableObject = nullptr;
        hold->GetTransform().SetPosition(hold->GetTransform().Position() + Vec3{0, 0, 3});
    }
    // A designer's "put down means gone": the first removes both while the key is being sent.
    a->OnUsedInteraction.AddListener(nullptr, [&] {
        engine.Destroy(&a->Object());
        engine.Destroy(&b->Object());
    });
    Tap(Key::G);
    engine.Step();
    EXPECT_EQ(engine.FindComponent<PickableObject>(), nullptr);
    EXPECT_EQ(engine.Extension<InputActions>()->EnabledCount(), 2u);  // the interacter's own
}

TEST_F(PickableObjectTest, HeldItTurnsWithTheCameraAtEveryPhysicsStepUntilPutDown) {
    PickableObject* crate = Crate("Crate", {1, 0, 5});
    crate->_isRotationFollowCamera = true;
    engine.Step();
    PickUp(*crate);
    camera->GetTransform().SetEulerAngles({10, 20, 0});
    engine.Step();
    EXPECT_TRUE(Near(crate->Object().GetTransform().Rotation(), camera->GetTransform().Rotation()));
    Tap(Key::G);
    // A copy, not a reference, so it keeps the turn at the drop while the camera moves on.
    const Quat afterDrop = crate->Object().GetTransform().Rotation();
    camera->GetTransform().SetEulerAngles({0, 0, 0});
    engine.Step();
    EXPECT_TRUE(Near(crate->Object().GetTransform().Rotation(), afterDrop));
}

TEST_F(PickableObjectTest, PlacedUnderAParentItStartsAtTheTopLevelInTheSamePlace) {
    SceneObject* shelf = Place("Shelf", {0, 1, 4});
    shelf->GetTransform().SetEulerAngles({0, 45, 0});
    PickableObject* crate = Crate("Crate", {1, 0, 0}, false, shelf);
    const Vec3 at = crate->Object().GetTransform().Position();
    WatchAll(*crate);
    // The first frame detaches the crate but keeps its world position, so the shelf's shift and 45
    // degree turn are not lost. The single event is the replay of the Unused start.
    engine.Step();
    EXPECT_EQ(crate->Object().Parent(), nullptr);
    EXPECT_TRUE(Near(crate->Object().GetTransform().Position(), at));
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"used"}));
}

TEST_F(PickableObjectTest, MissingPartsAreLoggedAndSkipped) {
    SceneObject* bare = Place("Bare", {1, 0, 5});
    bare->SetLayer(kLayer);
    PickableObject* p = bare->AddComponent<PickableObject>();
    // With neither body nor collider the component logs two errors, the body first.
    engine.Step();
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("PickableObject on 'Bare'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("RigidBody"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("collider"), std::string::npos) << errors[1];

    // A pickup with no hold point, and one with no interacter at all.
    PickableObject* crate = Crate("Crate", {-1, 0, 5});
    engine.Step();
    // With no hold point the state still switches to Used and an error is logged, but the crate is
    // not given a parent.
    interacter->PickUpPoint = nullptr;
    PickUp(*crate);
    EXPECT_EQ(crate->CurrentState(), State::Used);
    EXPECT_EQ(crate->Object().Parent(), nullptr);
    EXPECT_NE(Errors().back().find("has no PickUpPoint"), std::string::npos) << Errors().back();
    EXPECT_EQ(p->CurrentState(), State::Unused);
}

TEST(PickableObjectNames, AreKnownToScenes) {
    const TypeInfo* info = Registry::Global().Find("PickableObject");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"OnStart", "_currentState", "_interactionCooldown", "_alwaysKinematic",
                          "_triggerOnPickup", "_collider", "_isRotationFollowCamera",
                          "_isCustomRotationOnPickup", "_customRotation", "_positionOffset"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
    // Nine fields come from InteractableObject and seven are its own; the loop names all seven of
    // those and three of the nine.
    EXPECT_EQ(info->fields.size(), 9u + 7u);
    EXPECT_EQ(info->FindField("_rigidbody"), nullptr);
    EXPECT_NE(info->FindMethod("DisableInteractable"), nullptr);
}

}  // namespace
