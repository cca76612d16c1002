/*
 * Checks that clearing the saved checkpoint makes the next level start on its first point, with
 * the clearer either in a separate menu scene or inside the level itself. The tests seed the key
 * straight into the prefs before a load, then look at whether the key is still there and where the
 * player stands. Prefs outlive a scene load, so what one scene clears decides where the next one
 * starts.
 */
#include "checkpoints/check_point_clearer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "check_point_level.h"

using namespace platform;
using testing_support::CheckPointLevelParts;

class CheckPointClearerTest : public testing_support::CheckPointLevelTest {
  protected:
    void AddMenu(bool onStart) {
        AddScene("Menu", [onStart](Engine& e) {
            // Set while the scene is being built, so the flag is in place before the component's
            // first-frame hook runs.
            e.CreateObject("Clearer")->AddComponent<CheckPointClearer>()->_onStart = onStart;
        });
    }
    CheckPointClearer& Clearer() { return *Find("Clearer")->GetComponent<CheckPointClearer>(); }
};

TEST_F(CheckPointClearerTest, MenuWithDefaultClearerSendsTheNextLevelToTheFirstPoint) {
    AddMenu(true);
    AddLevel("Level");
    engine.Prefs().SetInt(kKey, 3);

    Load("Menu");
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
    Load("Level");
    EXPECT_TRUE(PlayerOn(0));

    // Every start of the scene clears again.
    Enter(2);
    Load("Menu");
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
}

TEST_F(CheckPointClearerTest, WithoutOnStartItWaitsForTheCall) {
    AddMenu(false);
    engine.Prefs().SetInt(kKey, 3);

    Load("Menu");
    // Gives a start hook several frames to act, so the surviving 3 means the clearer is really
    // waiting for the call.
    engine.RunFrames(3);
    EXPECT_EQ(SavedIndex(), 3);

    Clearer().ClearCheckPointData();
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
    Clearer().ClearCheckPointData();  // an absent key stays absent
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));
    EXPECT_TRUE(Errors().empty());
}

struct SharedSceneCase {
    const char* name;
    bool clearerFirst;
    int start;
    friend void PrintTo(const SharedSceneCase& c, std::ostream* os) { *os << c.name; }
};

class CheckPointClearerSharedScene : public testing_support::CheckPointLevelTest,
                                     public testing::WithParamInterface<SharedSceneCase> {};

// The two first-frame hooks run in no fixed order; this engine runs them in creation order,
// so both orders can be pinned down here.
TEST_P(CheckPointClearerSharedScene, StartsWhereTheOrderSaysAndForgetsTheSaveEitherWay) {
    const SharedSceneCase& c = GetParam();
    auto addClearer = [](Engine& e) {
        e.CreateObject("Clearer")->AddComponent<CheckPointClearer>();
    };
    AddScene("Level", [c, addClearer](Engine& e) {
        if (c.clearerFirst) addClearer(e);
        BuildLevel(e);
        if (!c.clearerFirst) addClearer(e);
    });
    engine.Prefs().SetInt(kKey, 3);

    Load("Level");
    // Clearer first: the key is gone before the manager looks, so the start is 0. Manager first: 3
    // is used, then removed.
    EXPECT_TRUE(PlayerOn(c.start));
    EXPECT_FALSE(engine.Prefs().HasKey(kKey));

    Load("Level");
    EXPECT_TRUE(PlayerOn(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckPointClearerSharedScene,
                         testing::Values(SharedSceneCase{"ClearerFirst", true, 0},
                                         SharedSceneCase{"ManagerFirst", false, 3}),
                         [](const auto& tc) { return std::string(tc.param.name); });
