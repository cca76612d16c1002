/*
 * Checks how an InteractableDoor ties together its animator triggers, its sounds, its events and
 * its Used or Unused state. An attempt opens a closed door and closes an open one, and the state
 * afterwards follows the door: Used when open, Unused when closed. MakeDoor builds the door, the
 * engine step starts it up, and Watch then subscribes to its events. Later tests move the door
 * directly, lock it, reach it through a handle and take its animator away.
 */
#include "interaction/objects/interactable_door.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/interacter.h"
#include "interaction/objects/lock_interactable.h"
#include "interaction/objects/starting_state.h"
#include "support/engine_fixture.h"

using namespace platform;
using InteractSystem::Objects::InteractableDoor;
using InteractSystem::Objects::LockInteractable;
using State = InteractSystem::Objects::InteractableObject::State;

namespace {

std::shared_ptr<AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetAssetName(name);
    return clip;
}

class InteractableDoorTest : public testing_support::EngineTest {
  protected:
    InteractableDoor* MakeDoor(State start = State::Unused) {
        SceneObject* o = engine.CreateObject("Door");
        animator = o->AddComponent<AnimationController>();
        source = o->AddComponent<AudioSource>();
        source->loop = true;  // the door switches looping off
        door = o->AddComponent<InteractableDoor>();
        door->_doorOpen = Clip("Creak");
        door->_doorClose = Clip("Slam");
        // Has to precede the first engine step, during which the door replays its starting state.
        testing_support::SetStartingState(*door, start);
        return door;
    }
    // Called after the first step in these tests, so that the start-up replay does not appear
    // among the events of an attempt.
    void Watch() {
        watch.Watch(door->OnInteractionSuccess, "success");
        watch.Watch(door->OnInteractionFail, "fail");
        watch.Watch(door->OnUsedInteraction, "used");
        watch.Watch(door->OnUnusedInteraction, "unused");
    }
    std::vector<std::string> Moves() const { return animator->History(); }
    std::string Playing() const { return source->IsPlaying() ? source->clip->AssetName() : ""; }

    InteractableDoor* door = nullptr;
    AnimationController* animator = nullptr;
    AudioSource* source = nullptr;
    testing_support::EventWatch watch;
};

TEST_F(InteractableDoorTest, SuccessesOpenAndCloseWithTheirTriggersSoundsAndStates) {
    MakeDoor();
    engine.Step();
    EXPECT_FALSE(source->loop);
    EXPECT_TRUE(Moves().empty()) << "the replay before the first frame moves nothing";
    EXPECT_EQ(source->PlayCount(), 0);
    Watch();

    door->TryToInteract(nullptr);
    // The second event names the state the attempt found, not the one it leads to: the door was
    // Unused, so "unused" is raised while it ends in Used.
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "unused"}));
    EXPECT_EQ(Moves(), (std::vector<std::string>{"trigger OpenDoor"}));
    EXPECT_EQ(Playing(), "Creak");
    EXPECT_EQ(door->CurrentState(), State::Used);

    watch.Clear();
    door->TryToInteract(nullptr);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "used"}));
    EXPECT_EQ(Moves(), (std::vector<std::string>{"trigger OpenDoor", "trigger CloseDoor"}));
    EXPECT_EQ(Playing(), "Slam");
    EXPECT_EQ(door->CurrentState(), State::Unused);
}

TEST_F(InteractableDoorTest, ADoorThatStartsUsedIsClosedAndOpensOnTheFirstSuccess) {
    MakeDoor(State::Used);
    testing_support::EventWatch start;
    start.Watch(door->OnUnusedInteraction, "unused");
    engine.Step();
    EXPECT_EQ(start.Fired(), (std::vector<std::string>{"unused"}));  // the replay of Used
    // Starting in Used does not mean open. The door's position is kept apart from its state, and
    // the next attempt goes by the position.
    EXPECT_FALSE(door->IsOpen());
    EXPECT_EQ(source->PlayCount(), 0);
    Watch();

    door->TryToInteract(nullptr);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "used"}));
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(Playing(), "Creak");
    // The attempt found Used and raised "used", but the state does not flip to Unused: the door
    // has opened, and an open door is Used.
    EXPECT_EQ(door->CurrentState(), State::Used);
}

TEST_F(InteractableDoorTest, EntryPointsMoveTheDoorWithoutEventsAndTheNextSuccessReadsIt) {
    MakeDoor();
    engine.Step();
    Watch();
    door->OpenDoor();
    EXPECT_TRUE(watch.Fired().empty());
    // OpenDoor sets the state itself, without an attempt, so the next attempt finds Used and
    // raises "used".
    EXPECT_EQ(door->CurrentState(), State::Used);

    door->TryToInteract(nullptr);  // closes it: the door is open
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "used"}));
    EXPECT_EQ(door->CurrentState(), State::Unused);

    door->CloseDoor();  // again on a closed door: trigger and sound once more
    EXPECT_EQ(Moves(), (std::vector<std::string>{"trigger OpenDoor", "trigger CloseDoor",
                                                 "trigger CloseDoor"}));
    // One sound for opening and two for closing; CloseDoor does not check whether the door is
    // already closed.
    EXPECT_EQ(source->PlayCount(), 3);
}

TEST_F(InteractableDoorTest, ALockedDoorFailsAndOpensOnceUnlocked) {
    MakeDoor();
    // The lock acts during the step below, where it both disables the door and makes it
    // unavailable.
    auto* lock = door->Object().AddComponent<LockInteractable>();
    engine.Step();
    EXPECT_FALSE(door->Enabled());
    EXPECT_FALSE(door->AvailableToInteract);
    Watch();

    door->TryToInteract(nullptr);
    // A refused attempt raises "fail" alone, with neither "success" nor a state event.
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"fail"}));
    EXPECT_TRUE(Moves().empty());

    lock->Unlock();
    watch.Clear();
    door->TryToInteract(nullptr);
    EXPECT_EQ(watch.Fired(), (std::vector<std::string>{"success", "unused"}));
    EXPECT_TRUE(door->IsOpen());
}

// The handle's success reaches the door through the child wiring, which the door made in its
// first-frame step before the lock (added after it) switched it off.
TEST_F(InteractableDoorTest, ALockedDoorStillOpensThroughItsHandle) {
    MakeDoor();
    auto* handle =
        engine.CreateObject("Handle")->AddComponent<InteractSystem::Objects::InteractableObject>();
    // Added before the first step, because that is when the door subscribes to its children.
    door->_interactableChilds.emplace_back(handle);
    door->Object().AddComponent<LockInteractable>();
    engine.Step();
    // Makes sure the lock really is in force, so the opening below can be put down to the handle.
    // The handle is disabled too, but that does not stop its attempt from succeeding.
    ASSERT_FALSE(door->AvailableToInteract);
    ASSERT_FALSE(handle->Enabled());

    handle->TryToInteract(nullptr);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(Playing(), "Creak");
}

TEST_F(InteractableDoorTest, ADoorBringsItsAnimatorAndSourceAndReportsOneThatIsGone) {
    SceneObject* o = engine.CreateObject("Bare");
    door = o->AddComponent<InteractableDoor>();
    // Nothing was added by hand here: adding the door alone puts both components on the object.
    ASSERT_NE(o->GetComponent<AnimationController>(), nullptr);
    ASSERT_NE(o->GetComponent<AudioSource>(), nullptr);
    engine.Step();
    // Removed after start-up, so the attempt itself has to notice the loss. It reports one error
    // naming the component and its object, and the door stays closed.
    engine.Destroy(o->GetComponent<AnimationController>());
    door->TryToInteract(nullptr);
    EXPECT_FALSE(door->IsOpen());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("InteractableDoor on 'Bare'"), std::string::npos) << Errors()[0];
}

}  // namespace
