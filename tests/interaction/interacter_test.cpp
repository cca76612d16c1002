/*
 * Drives an Interacter with simulated clicks, key taps and touches, and checks what is tried,
 * recorded, logged and raised. A typical test places an object, steps the engine and then aims at
 * the pixel PixelOf gives for the object's position. Counting subclasses show that an attempt
 * arrived, the shared EventWatch shows the order of events, and the log counts show that a press
 * was handled even when the ray met nothing. One parameterised suite varies what stands in the
 * ray's way; the later tests cover a missing camera, switching off, removal and the registered
 * field names.
 */
#include "interaction/interacter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/objects/pickable_object.h"
#include "platform/registry.h"
#include "support/interaction_fixture.h"

using namespace platform;
using InteractSystem::Interacter;
using InteractSystem::Objects::InteractableObject;
using InteractSystem::Objects::PickableObject;
using State = InteractableObject::State;
using testing_support::EventWatch;

namespace {

const Vec2 kNothing{1900, 1070};  // a pixel where the ray meets nothing

/// Counts the attempts that reach it.
class Target : public InteractableObject {
  public:
    int attempts = 0;
    void TryToInteract(Interacter* who) override {
        // Counted before the base class decides, so an attempt that is refused still shows up in
        // the count.
        ++attempts;
        InteractableObject::TryToInteract(who);
    }
};

// The same counter over PickableObject, for the tests in which the Interacter keeps a record of
// what it picked up.
class Pickable : public PickableObject {
  public:
    int attempts = 0;
    void TryToInteract(Interacter* who) override {
        ++attempts;
        PickableObject::TryToInteract(who);
    }
};

class InteracterTest : public testing_support::InteractionTest {
  protected:
    // Runs after the base fixture's constructor, which must already have created the interacter.
    // Subscribing here means no test can miss an early "tried".
    InteracterTest() { watch.Watch(interacter->OnTriedToInteract, "tried"); }
    EventWatch watch;
};

TEST_F(InteracterTest, OneClickOnAnInteractableIsOneAttemptThenTheEvent) {
    Target* lever = AddInteractable<Target>("Lever", {0, 0, 5});
    engine.Step();
    // Recorded into the same watch as "tried", so a single list shows the order of events from two
    // different senders.
    lever->OnInteractionSuccess.AddListener(nullptr, [&] { watch.Record("success"); });
    Click(PixelOf({0, 0, 5}));
    EXPECT_EQ(lever->attempts, 1);
    EXPECT_EQ(lever->CurrentState(), State::Used);
    EXPECT_EQ(lever->CurrentInteracter(), interacter);
    // "success" comes first because the Interacter raises its own event after the attempt has run
    // its course.
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "tried"}));
    EXPECT_EQ(InfoCount("Interact0"), 1);
}

TEST_F(InteracterTest, KeysEAndFAimAtThePointer) {
    Target* lever = AddInteractable<Target>("Lever", {2, 1, 5});
    engine.Step();
    input->MovePointer(PixelOf({2, 1, 5}));
    Tap(Key::E);
    Tap(Key::F);
    input->MovePointer(kNothing);
    Tap(Key::E);
    EXPECT_EQ(lever->attempts, 2);
    // All three taps are logged, but the last one aims at kNothing, so the attempts and the
    // "tried" events stop at 2.
    EXPECT_EQ(InfoCount("Interact0"), 3);
    EXPECT_EQ(watch.Count("tried"), 2);
}

struct RayCase {
    // Also becomes the suffix of the generated test name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    float targetZ;
    int targetLayer;
    int wallLayer;  // -1: no wall at z = 3
    bool wallIsInteractableChild;
    bool tried;
};

class InteracterRay : public testing_support::InteractionTest,
                      public ::testing::WithParamInterface<RayCase> {};

TEST_P(InteracterRay, FindsTheFirstColliderInTheMaskWithinReach) {
    const RayCase& c = GetParam();
    Target* target = AddInteractable<Target>("Target", {0, 0, c.targetZ}, c.targetLayer);
    if (c.wallLayer >= 0) {
        // As a child of the target, the wall has a collider but no interactable of its own, which
        // tests whether a hit is passed up to the parent.
        SceneObject* parent = c.wallIsInteractableChild ? &target->Object() : nullptr;
        SceneObject* wall = Place("Wall", {0, 0, 3}, parent);
        wall->SetLayer(c.wallLayer);
        AddBox(wall, {4, 4, 0.2f});
    }
    engine.Step();
    // The click keeps the pixel of z = 5 in all cases, even when the target itself stands at z =
    // 25.
    Click(PixelOf({0, 0, 5}));
    EXPECT_EQ(target->attempts, c.tried ? 1 : 0);
    EXPECT_EQ(InfoCount("Interact0"), 1);  // logged whatever the ray found
}

// Layer 8 is in the mask, while layers 2 and 3 are not. A target at z = 5 is within reach and one
// at z = 25 is not. A wall on layer 8 at z = 3 takes the hit before the target at 5, while the
// same wall on layer 2 lets the ray through. The child wall also takes the hit, and its parent is
// not tried in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, InteracterRay,
    ::testing::Values(RayCase{"InReach", 5, 8, -1, false, true},
                      RayCase{"BeyondReach", 25, 8, -1, false, false},
                      RayCase{"OtherLayer", 5, 3, -1, false, false},
                      RayCase{"WallInTheMaskBlocks", 5, 8, 8, false, false},
                      RayCase{"WallOutsideTheMaskDoesNot", 5, 8, 2, false, true},
                      RayCase{"ChildColliderLeadsNowhere", 5, 8, 8, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InteracterTest, ASwitchedOffInteractableIsTriedLikeAnyOther) {
    Target* lever = AddInteractable<Target>("Lever", {0, 0, 5});
    engine.Step();
    // The ray finds the collider, and neither the Interacter nor the attempt asks whether the
    // component is enabled, so the lever still ends in Used.
    lever->SetEnabled(false);
    Click(PixelOf({0, 0, 5}));
    EXPECT_EQ(lever->CurrentState(), State::Used);
}

TEST_F(InteracterTest, ASecondFingerTapTriesWhereItBeganWhileTwoTouchesAreActive) {
    Target* lever = AddInteractable<Target>("Lever", {-2, 0, 5});
    engine.Step();
    SecondFingerTap(kNothing, PixelOf({-2, 0, 5}));
    EXPECT_EQ(lever->attempts, 1);
    EXPECT_EQ(InfoCount("Interact1"), 1);
    EXPECT_EQ(InfoCount("Interact0"), 1);  // the first finger pressed the pointer

    // Begun on the lever, lifted elsewhere: the ray goes where it began.
    input->BeginTouch(0, kNothing);
    engine.Step();
    input->BeginTouch(1, PixelOf({-2, 0, 5}));
    engine.Step();
    // Moved before it is lifted, so the start and end positions differ and the count can tell
    // which of them the ray used.
    input->MoveTouch(1, kNothing);
    input->EndTouch(1);
    engine.Step();
    EXPECT_EQ(lever->attempts, 2);

    // A tap of the second slot with no other finger down does nothing and logs nothing.
    input->EndTouch(0);
    // This step lets the first finger's release take effect before the second slot is touched
    // again, leaving that touch alone.
    engine.Step();
    input->BeginTouch(1, PixelOf({-2, 0, 5}));
    engine.Step();
    input->EndTouch(1);
    engine.Step();
    EXPECT_EQ(lever->attempts, 2);
    // Two from the taps made beside a first finger; the lone tap adds none.
    EXPECT_EQ(InfoCount("Interact1"), 2);
}

TEST_F(InteracterTest, TheHeldRecordFollowsTheThreeCases) {
    Pickable* p = AddInteractable<Pickable>("P", {-2, 0, 5});
    Pickable* q = AddInteractable<Pickable>("Q", {2, 0, 5});
    // Without gravity the objects stay at the positions the later clicks aim at, however many
    // frames pass in between.
    p->Object().AddComponent<RigidBody>()->useGravity = false;
    q->Object().AddComponent<RigidBody>()->useGravity = false;
    engine.Step();

    // Nothing recorded: P is tried, recorded, and the event follows.
    Click(PixelOf({-2, 0, 5}));
    EXPECT_EQ(p->attempts, 1);
    EXPECT_EQ(interacter->CurrentPickableObject(), p);
    EXPECT_EQ(watch.Count("tried"), 1);
    // Picking up hangs P under the hold point, which is why the third click has to aim there and
    // not at P's old place.
    EXPECT_EQ(&p->Object().Parent()->GetTransform(), &hold->GetTransform());

    // P recorded, Q tapped: nothing is tried, the record stays, the event still comes.
    Click(PixelOf({2, 0, 5}));
    EXPECT_EQ(q->attempts, 0);
    EXPECT_EQ(interacter->CurrentPickableObject(), p);
    EXPECT_EQ(watch.Count("tried"), 2);

    // P recorded, P tapped where it now hangs: tried, the record empties, no event.
    Click(PixelOf(hold->GetTransform().Position()));
    EXPECT_EQ(p->attempts, 2);
    EXPECT_EQ(p->CurrentState(), State::Unused);
    EXPECT_EQ(interacter->CurrentPickableObject(), nullptr);
    EXPECT_EQ(watch.Count("tried"), 2);
}

TEST_F(InteracterTest, ARefusedPickupIsStillRecordedAndARemovedOneCountsAsNone) {
    Pickable* p = AddInteractable<Pickable>("P", {-2, 0, 5});
    Pickable* q = AddInteractable<Pickable>("Q", {2, 0, 5});
    p->Object().AddComponent<RigidBody>();
    q->Object().AddComponent<RigidBody>();
    engine.Step();
    // Makes P refuse the attempt. Its state stays Unused, yet the Interacter records it, because
    // the record does not depend on success.
    p->AvailableToInteract = false;
    Click(PixelOf({-2, 0, 5}));
    EXPECT_EQ(p->CurrentState(), State::Unused);
    EXPECT_EQ(interacter->CurrentPickableObject(), p);
    // A live P in the record would block Q, as in the test above. Once P is destroyed the record
    // counts as empty, so Q is tried and takes its place.
    engine.Destroy(&p->Object());
    engine.Step();
    Click(PixelOf({2, 0, 5}));
    EXPECT_EQ(q->attempts, 1);
    EXPECT_EQ(interacter->CurrentPickableObject(), q);
}

TEST_F(InteracterTest, WithoutAMainCameraItWarnsAndTriesNothing) {
    Target* lever = AddInteractable<Target>("Lever", {0, 0, 5});
    engine.Step();
    // The two ways to lack a camera are taken in turn: first no object carries the MainCamera tag,
    // then the tagged object has lost its Camera component. They give different warning texts.
    camera->SetTag("Untagged");
    Click(PixelOf({0, 0, 5}));
    camera->SetTag("MainCamera");
    engine.Destroy(camera->GetComponent<Camera>());
    Click(PixelOf({0, 0, 5}));
    SecondFingerTap(kNothing, PixelOf({0, 0, 5}));
    EXPECT_EQ(lever->attempts, 0);
    const std::vector<std::string> warnings = Texts(LogLevel::Warning);
    // The warning is repeated for each press, not given once. The assert also guards the indexing
    // below.
    ASSERT_EQ(warnings.size(), 4u);  // the click, the click, the first finger, the tap
    EXPECT_NE(warnings[0].find("Interacter on 'Player'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no main camera"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("has no Camera"), std::string::npos) << warnings[1];
    // The press is given up before the info line is written, unlike a ray that simply meets
    // nothing.
    EXPECT_EQ(InfoCount("Interact0"), 0);
    EXPECT_EQ(InfoCount("Interact1"), 0);
}

TEST_F(InteracterTest, ListensOnlyWhileEnabledAndForgetsItsActionsWhenRemoved) {
    Target* lever = AddInteractable<Target>("Lever", {0, 0, 5});
    engine.Step();
    // Taken as a baseline because other code may have enabled actions too. The Interacter's own
    // share is two, so both disabling and removing it must lower the count by exactly 2.
    const std::size_t withInteracter = engine.Extension<InputActions>()->EnabledCount();
    interacter->SetEnabled(false);
    EXPECT_EQ(engine.Extension<InputActions>()->EnabledCount(), withInteracter - 2);
    Click(PixelOf({0, 0, 5}));
    EXPECT_EQ(lever->attempts, 0);
    interacter->SetEnabled(true);
    Click(PixelOf({0, 0, 5}));
    EXPECT_EQ(lever->attempts, 1);
    engine.Destroy(&interacter->Object());
    engine.Step();
    // Measured from the same baseline: this also shows that switching off and on again did not
    // leave an extra action enabled.
    EXPECT_EQ(engine.Extension<InputActions>()->EnabledCount(), withInteracter - 2);
    Click(PixelOf({0, 0, 5}));
    EXPECT_EQ(lever->attempts, 1);
}

TEST_F(InteracterTest, TurnsOnMultiTouchTrackingWhenCreated) {
    // No step or input comes first, so tracking has to be on as soon as the fixture is built.
    EXPECT_TRUE(input->MultiTouch());
}

// Needs no engine or fixture, since the type is looked up in the global registry by its name.
TEST(InteracterNames, AreKnownToScenes) {
    const TypeInfo* info = Registry::Global().Find("Interacter");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"OnTriedToInteract", "PickUpPoint", "_maxDistanceToObject",
                          "_interactableObjectLayer", "_currentPickableObject"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
    // The exact count makes the test fail when a field is registered without being added to the
    // list above.
    EXPECT_EQ(info->fields.size(), 5u);
}

}  // namespace
