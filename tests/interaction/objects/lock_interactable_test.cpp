/*
 * Checks a lock that sits on the same object as an interactable and switches it, with its listed
 * children, off and on. Locking disables the components and clears the interactable's
 * AvailableToInteract; unlocking reverses both. Several tests build a lever with two children
 * inside a scene callback, so that the lock finds its data in place when it first acts, and then
 * compare the flags after Lock and Unlock.
 */
#include "interaction/objects/lock_interactable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/interacter.h"
#include "interaction/objects/interactable_object.h"
#include "support/engine_fixture.h"

using namespace platform;
using InteractSystem::Objects::InteractableObject;
using InteractSystem::Objects::LockInteractable;

namespace {

class LockInteractableTest : public testing_support::EngineTest {
  protected:
    /// A locked lever with two children, all created in one scene as the loader would.
    void Build(bool locked, bool available = true) {
        AddScene("Room", [this, locked, available](Engine& e) {
            SceneObject* o = e.CreateObject("Lever");
            lever = o->AddComponent<InteractableObject>();
            lever->AvailableToInteract = available;
            lock = o->AddComponent<LockInteractable>();
            // Set inside the scene callback because the lock has acted on it by the time Build
            // returns: the tests read the result with no Step of their own.
            lock->_isLocked = locked;
            for (const char* name : {"Left", "Right"}) {
                auto* child = e.CreateObject(name)->AddComponent<InteractableObject>();
                lever->_interactableChilds.emplace_back(child);
                children.push_back(child);
            }
        });
        Load("Room");
    }
    bool AllEnabled(bool enabled) const {
        // The lever and its children must all match, so a half-switched tree fails for either
        // value of enabled.
        if (lever->Enabled() != enabled) return false;
        for (auto* c : children)
            if (c->Enabled() != enabled) return false;
        return true;
    }

    InteractableObject* lever = nullptr;
    LockInteractable* lock = nullptr;
    std::vector<InteractableObject*> children;
};

TEST_F(LockInteractableTest, LocksBeforeTheFirstFrameAndLockAndUnlockRepeat) {
    Build(/*locked=*/true);
    EXPECT_TRUE(AllEnabled(false));
    EXPECT_FALSE(lever->AvailableToInteract);
    EXPECT_TRUE(children[0]->AvailableToInteract) << "children keep their own flag";

    lock->Lock();
    // Locks are not counted: after these two extra calls a single Unlock opens everything.
    lock->Lock();
    EXPECT_TRUE(AllEnabled(false));
    lock->Unlock();
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_TRUE(lever->AvailableToInteract);
}

TEST_F(LockInteractableTest, AnOpenLockMakesAnUnavailableInteractableAvailable) {
    // An open lock applies the unlocked state at the start, which overrides the flag written in
    // the scene.
    Build(/*locked=*/false, /*available=*/false);
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_TRUE(lever->AvailableToInteract);
}

// The lever was switched off before its own first-frame step: that step (and its OnStart)
// waits for the unlock and then comes before the lever's next frame.
TEST_F(LockInteractableTest, TheLockedInteractablesFirstFrameStepWaitsForTheUnlock) {
    int starts = 0;
    AddScene("Room", [&](Engine& e) {
        SceneObject* o = e.CreateObject("Lever");
        // _isLocked is not set here, so its default applies, which is locked.
        lock = o->AddComponent<LockInteractable>();  // before the lever: its step comes first
        lever = o->AddComponent<InteractableObject>();
        lever->OnStart.AddListener(nullptr, [&starts] { ++starts; });
    });
    Load("Room");
    engine.RunFrames(3);
    EXPECT_EQ(starts, 0);

    lock->Unlock();
    EXPECT_EQ(starts, 0);
    engine.Step();
    EXPECT_EQ(starts, 1);
    engine.RunFrames(3);
    EXPECT_EQ(starts, 1);
}

TEST_F(LockInteractableTest, AChildRemovedSinceIsPassedOver) {
    Build(/*locked=*/true);
    engine.Destroy(&children[1]->Object());
    engine.Step();
    lock->Unlock();
    lock->Lock();
    // The second child is not checked, because children[1] now points to a destroyed component.
    EXPECT_FALSE(children[0]->Enabled());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LockInteractableTest, ALockBringsItsInteractableAndReportsOneThatIsGone) {
    SceneObject* o = engine.CreateObject("Alone");
    auto* alone = o->AddComponent<LockInteractable>();
    auto* target = o->GetComponent<InteractableObject>();
    ASSERT_NE(target, nullptr);
    engine.Step();
    EXPECT_FALSE(target->AvailableToInteract);
    // Removes the interactable alone; the lock stays and answers its missing target with one
    // logged error.
    engine.Destroy(target);
    alone->Unlock();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("LockInteractable on 'Alone'"), std::string::npos) << Errors()[0];
}

}  // namespace
