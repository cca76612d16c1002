/*
 * Checks what the speed ability does besides raising the speed: it sets the camera's field of view
 * and runs an icon through its frames while the boost is on. The tests step the engine for a
 * stretch of game time and record each change of the icon's picture, then compare the order, the
 * spacing and the number of running routines. Levels are built with different frame lists, or with
 * the animation off, to reach the edge cases.
 */
#include "ads/speed_up_ability.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "abilities_level.h"

namespace {

using Strings = std::vector<std::string>;

class SpeedUpAbilityTest : public testing_support::AbilitiesLevelTest {
  protected:
    /// The icon's picture each time it changes during `seconds`, with the game time.
    std::vector<std::pair<double, std::string>> IconChanges(double seconds) {
        std::vector<std::pair<double, std::string>> out;
        // The picture at the start is not recorded itself; only a change away from it makes the
        // first entry.
        std::string last = IconSprite();
        const double end = engine.GetTime().SinceStart() + seconds;
        while (engine.GetTime().SinceStart() < end) {
            engine.Step();
            // Looked at once per step, so at most one change is recorded for each engine frame.
            if (IconSprite() != last)
                out.emplace_back(engine.GetTime().SinceStart(), last = IconSprite());
        }
        return out;
    }
    static Strings Sprites(const std::vector<std::pair<double, std::string>>& changes) {
        Strings out;
        for (const auto& c : changes)
            out.push_back(c.second);
        return out;
    }
};

TEST_F(SpeedUpAbilityTest, SetsTheViewTo60WhenSwitchedOnAndOff) {
    AddLevel("Level");
    Load("Level");
    Speed().EnableAbility();
    EXPECT_FLOAT_EQ(Rig().normalFieldOfView, 60);
    // A value other than 60 in between shows that switching off writes 60 itself and does not
    // merely leave the view alone.
    Rig().normalFieldOfView = 75;
    Speed().DisableAbility();
    EXPECT_FLOAT_EQ(Rig().normalFieldOfView, 60);
}

TEST_F(SpeedUpAbilityTest, TheIconStartsHiddenAndCyclesItsFramesWhileTheBoostIsOn) {
    AddLevel("Level");
    Load("Level");
    EXPECT_FALSE(Icon().Enabled());
    Speed().EnableAbility();
    EXPECT_TRUE(Icon().Enabled());
    auto changes = IconChanges(0.6);
    // Resizing a shorter list would pad it with empty names, so the length is required first. Four
    // pictures span three gaps of at most 0.15 seconds, 0.45 in all, which fits into the 0.6
    // played.
    ASSERT_GE(changes.size(), 4u);
    Strings first = Sprites(changes);
    first.resize(4);
    EXPECT_EQ(first, (Strings{"S0", "S1", "S2", "S0"}));
    // One step each 0.1 seconds and a frame.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const double gap = changes[i].first - changes[i - 1].first;
        // At least 0.1 + 1/60, about 0.117 seconds; the small tolerance absorbs rounding in the
        // summed game time.
        EXPECT_GE(gap, 0.1 + 1.0 / 60 - 1e-6);
        EXPECT_LE(gap, 0.1 + 3.0 / 60);
    }
}

TEST_F(SpeedUpAbilityTest, SwitchingOffHidesTheIconAndStopsItsFrames) {
    AddLevel("Level");
    Load("Level");
    Speed().EnableAbility();
    IconChanges(0.3);
    Speed().DisableAbility();
    EXPECT_FALSE(Icon().Enabled());
    // Taken after switching off, so the comparison below covers only the time in which nothing may
    // advance.
    const int index = Speed().SpeedSpriteIndex();
    EXPECT_TRUE(IconChanges(0.5).empty());
    EXPECT_EQ(Speed().SpeedSpriteIndex(), index);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(SpeedUpAbilityTest, SwitchingOnAgainKeepsOneIconRoutine) {
    AddLevel("Level");
    Load("Level");
    Speed().EnableAbility();
    Speed().EnableAbility();
    Speed().EnableAbility();
    EXPECT_EQ(engine.RunningRoutineCount(), 1u);
    auto changes = IconChanges(0.3);
    EXPECT_EQ(Sprites(changes), (Strings{"S0", "S1"})) << "one frame per step, not three";
}

TEST_F(SpeedUpAbilityTest, WithOneFrameTheIndexStaysNought) {
    AddLevel("Level", {.sprites = 1});
    Load("Level");
    Speed().EnableAbility();
    // The picture is set to S0 once and then stays the same, so no further change is seen.
    EXPECT_EQ(Sprites(IconChanges(0.5)), Strings{"S0"});
    EXPECT_EQ(Speed().SpeedSpriteIndex(), 0);
}

TEST_F(SpeedUpAbilityTest, WithoutAnimationTheIconStaysHidden) {
    AddLevel("Level", {.animate = false});
    Load("Level");
    Speed().EnableAbility();
    EXPECT_FALSE(Icon().Enabled());
    EXPECT_TRUE(IconChanges(0.5).empty());
}

TEST_F(SpeedUpAbilityTest, AnEmptyFrameListShowsTheIconAsItIsAndSaysSo) {
    AddLevel("Level", {.sprites = 0});
    Load("Level");
    Speed().EnableAbility();
    EXPECT_TRUE(Icon().Enabled());
    EXPECT_TRUE(IconChanges(0.5).empty());
    EXPECT_FLOAT_EQ(Movement().moveSpeed, kSpeed + 5) << "the boost itself still works";
    // Exactly one error after half a second of play: the empty list is reported once, not at every
    // step.
    EXPECT_EQ(Errors(), Strings{"SpeedUpAbility on 'Abilities/Speed': _sprites is empty; the "
                                "icon keeps its picture"});
}

TEST_F(SpeedUpAbilityTest, DeactivatingItsObjectEndsTheBoostAndTheIcon) {
    AddLevel("Level");
    Load("Level");
    Speed().EnableAbility();
    // Switches off the parent, not the ability's own object, so the ability has to react to a
    // change higher up in the tree.
    engine.FindByPath("Abilities")->SetActive(false);
    EXPECT_FLOAT_EQ(Movement().moveSpeed, kSpeed);
    EXPECT_FALSE(Icon().Enabled());
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

}  // namespace
