/*
 * Checks how AbilitiesManager collects its abilities and trades rewarded videos for boosts. A test
 * asks for a boost by id, the fake network records the calls, and ReportRewardedFinished plays the
 * end of the video. The boosts are read from the character's speed and jump impulse, which rise by
 * 5 from the fixture's base values.
 */
#include "ads/abilities_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities_level.h"

namespace {

using Strings = std::vector<std::string>;

// Adds a start step to the shared level, with a rewarded video ready to show.
class AbilitiesManagerTest : public testing_support::AbilitiesLevelTest {
  protected:
    void Start(testing_support::AbilitiesLevelOptions options = {}) {
        AddLevel("Level", options);
        Load("Level");
        ads->SetLoaded(platform::AdType::RewardedVideo, true);
        // Drops whatever was recorded during the load, so Calls() holds only what the test itself
        // causes.
        ads->ClearCalls();
    }
};

TEST_F(AbilitiesManagerTest, CollectsTheAbilitiesOnActiveObjectsBelowIt) {
    AddScene("Level", [](platform::Engine& e) {
        Build(e, {});
        platform::SceneObject* off = e.CreateObject("Off", e.FindByPath("Abilities"));
        off->AddComponent<JumpUpAbility>();
        // The third ability sits below the manager like the others but on an inactive object, so
        // the expected count stays at two.
        off->SetActive(false);
    });
    Load("Level");
    ASSERT_EQ(Manager().Abilities().size(), 2u);
    EXPECT_EQ(Manager().Abilities()[0].Get(), &Speed());
    EXPECT_EQ(Manager().Abilities()[1].Get(), &Jump());
    EXPECT_EQ(Manager().HeldAdManager(), engine.FindComponent<AdManager>());
}

TEST_F(AbilitiesManagerTest, AWatchedVideoSwitchesItsBoostOnOnce) {
    Start();
    Manager().Rewarded(AbilitiesManager::kSpeedId);
    EXPECT_EQ(Calls(), (Strings{"isLoaded 128 -> true", "show 128"}));
    EXPECT_FLOAT_EQ(Movement().moveSpeed, kSpeed) << "not before the video ends";
    EXPECT_TRUE(ads->ReportRewardedFinished(true));
    EXPECT_FLOAT_EQ(Movement().moveSpeed, kSpeed + 5);
    // The first report used up the pending completion, so a second one finds nothing to call and
    // the boost cannot be paid twice.
    EXPECT_FALSE(ads->ReportRewardedFinished(true));

    Manager().Rewarded(AbilitiesManager::kJumpId);
    ads->ReportRewardedFinished(true);
    EXPECT_FLOAT_EQ(Movement().jumpImpulse, kJump + 5);
}

TEST_F(AbilitiesManagerTest, AVideoNotWatchedOrNotLoadedPaysNothing) {
    Start();
    Manager().Rewarded(AbilitiesManager::kSpeedId);
    // The video was shown but reported as not watched. This uses up the completion without
    // switching the speed boost on.
    ads->ReportRewardedFinished(false);
    ads->SetLoaded(platform::AdType::RewardedVideo, false);
    Manager().Rewarded(AbilitiesManager::kJumpId);
    // No video was loaded for the jump request, so nothing is pending and even a positive report
    // is refused.
    EXPECT_FALSE(ads->ReportRewardedFinished(true));
    EXPECT_FLOAT_EQ(Movement().moveSpeed, kSpeed);
    EXPECT_FLOAT_EQ(Movement().jumpImpulse, kJump);
    EXPECT_FALSE(Speed().IsAbilityApplied());
    EXPECT_FALSE(Jump().IsAbilityApplied());
}

TEST_F(AbilitiesManagerTest, AnUnknownIdAsksForNothing) {
    Start();
    // Neither 2 nor -1 belongs to an ability; the request must end before the network is even
    // asked whether a video is loaded.
    Manager().Rewarded(2);
    Manager().Rewarded(-1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AbilitiesManagerTest, WithoutAnAdManagerNoVideoIsAskedFor) {
    Start({.adManager = false});
    Manager().Rewarded(AbilitiesManager::kSpeedId);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AbilitiesManagerTest, ARemovedAdManagerIsNeverCalled) {
    Start();
    // Only the component is destroyed, and the step lets the removal finish before the manager is
    // used again.
    engine.Destroy(engine.FindComponent<AdManager>());
    engine.Step();
    Manager().Rewarded(AbilitiesManager::kSpeedId);
    EXPECT_TRUE(Calls().empty());
    // Enabled again, it looks for another and finds none.
    Manager().SetEnabled(false);
    Manager().SetEnabled(true);
    EXPECT_EQ(Manager().HeldAdManager(), nullptr);
}

TEST_F(AbilitiesManagerTest, AReportAfterTheManagerIsGoneReachesNothing) {
    Start();
    Manager().Rewarded(AbilitiesManager::kSpeedId);
    // The manager goes while its video is still pending. The report must then return false rather
    // than call into a destroyed object.
    engine.Destroy(&Manager().Object());
    engine.Step();
    EXPECT_FALSE(ads->ReportRewardedFinished(true));
    EXPECT_FLOAT_EQ(Movement().moveSpeed, kSpeed);
}

TEST_F(AbilitiesManagerTest, EnableAllSwitchesEveryBoostOn) {
    Start();
    // This path needs no video: both boosts come on at once and the network is not asked.
    Manager().EnableAllAbilities();
    EXPECT_FLOAT_EQ(Movement().moveSpeed, kSpeed + 5);
    EXPECT_FLOAT_EQ(Movement().jumpImpulse, kJump + 5);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
