/*
 * Checks the input object that turns presses, touches and movement into state read frame by frame.
 * Most tests queue input, step the engine and then read the result. Key edges, taps and jumps show
 * for a single frame, while held keys and movement last until they are changed. A separate test
 * converts key names in both directions.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class InputTest : public testing_support::EngineTest {
  protected:
    Input& input = *engine.Extension<Input>();
};

TEST_F(InputTest, KeyEdgesLastOneFrameWhileHeldLasts) {
    input.Press(Key::Space);
    engine.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    engine.Step();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    input.Press(Key::Space);  // already held: no second edge
    engine.Step();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    input.Release(Key::Space);
    engine.Step();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    engine.Step();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

// Both edges are kept for the frame although the key is already up when the step runs, so a quick
// press is not lost to code that reads edges.
TEST_F(InputTest, PressAndReleaseWithinOneFrameStillCountsAsDown) {
    input.Press(Key::Mouse0);
    input.Release(Key::Mouse0);
    engine.Step();
    EXPECT_TRUE(input.GetKeyDown(Key::Mouse0));
    EXPECT_TRUE(input.GetKeyUp(Key::Mouse0));
    EXPECT_FALSE(input.GetKey(Key::Mouse0));
}

// A lifted finger stays in the list for one more frame, keeping its start point beside its last
// position; the next step brings the count from 2 to 1.
TEST_F(InputTest, QuickTouchIsATapAndStaysListedInItsLastFrame) {
    input.SetMultiTouch(true);
    input.BeginTouch(0, {10, 10});
    engine.Step();
    input.BeginTouch(1, {300, 200});
    engine.Step();
    input.MoveTouch(1, {310, 210});
    input.EndTouch(1);  // 1/60 s after it began
    engine.Step();
    std::vector<Touch> touches = input.Touches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].slot, 1);
    EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].start, (Vec2{300, 200}));
    EXPECT_EQ(touches[1].position, (Vec2{310, 210}));
    EXPECT_TRUE(input.Tapped(1));
    engine.Step();
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_FALSE(input.Tapped(1));
    // The primary touch moved the pointer; the second finger did not.
    EXPECT_EQ(input.PointerPosition(), (Vec2{10, 10}));
}

TEST_F(InputTest, SlowTouchIsNoTap) {
    input.BeginTouch(0, {1, 1});
    engine.Step();
    engine.RunFor(0.25);
    input.EndTouch(0);
    engine.Step();
    EXPECT_FALSE(input.Tapped(0));
}

// First means begun earliest, not the lowest slot: slot 2 is listed ahead of slot 0. The other
// touch is still tracked, so switching multi-touch on shows both without another step.
TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstTouchIsListed) {
    input.BeginTouch(2, {5, 5});
    input.BeginTouch(0, {6, 6});
    engine.Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].slot, 2);
    input.SetMultiTouch(true);
    EXPECT_EQ(input.TouchCount(), 2);
}

TEST_F(InputTest, JumpLastsOneFrameMovementHoldsUntilChanged) {
    input.SetMovement({1, -0.5f});
    input.PressJump();
    engine.Step();
    EXPECT_TRUE(input.JumpPressed());
    engine.Step();
    EXPECT_FALSE(input.JumpPressed());
    EXPECT_EQ(input.Movement(), (Vec2{1, -0.5f}));
}

// Names must match whole and in case, so "a" and "AA" yield no key although "A" does.
TEST(KeyNames, RoundTripAndRejectOthers) {
    for (const char* name : {"A", "Z", "0", "9", "Space", "Escape", "Mouse0", "Mouse1"}) {
        auto key = KeyFromName(name);
        ASSERT_TRUE(key) << name;
        EXPECT_EQ(KeyName(*key), name);
    }
    for (const char* name : {"a", "", "Enter", "Mouse2", "AA"})
        EXPECT_FALSE(KeyFromName(name)) << name;
}

}  // namespace
