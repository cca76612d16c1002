/*
 * Checks that the restart control reloads the running level only when a rewarded video was watched
 * to its end. The fixture builds a level in which the ad manager and the scene controller can each
 * be left out. A test sets whether a video is loaded, asks for the restart and then reports how
 * the video ended. The outcome is read from the recorded ad calls, the count of scene change
 * events and the engine's pending load.
 */
#include "ads/change_scene_rewarded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "support/ads_fixture.h"

namespace {

using Strings = std::vector<std::string>;

/// Four filler scenes, then the level at build index 4 with a scene controller, an ad manager
/// that shows nothing at start and the restart control.
class ChangeSceneRewardedTest : public testing_support::AdsTest {
  protected:
    void AddLevel(bool adManager = true, bool controller = true) {
        // The fillers take build indices 0 to 3, which puts the level at 4, the index the restart
        // test compares.
        for (int i = 0; i < 4; ++i)
            AddScene("Filler" + std::to_string(i), [](platform::Engine&) {});
        AddScene("Level", [this, adManager, controller](platform::Engine& e) {
            if (controller) {
                auto* scenes = e.CreateObject("Scenes")->AddComponent<SceneController>();
                watch.Watch(scenes->OnSceneChange, "change");
            }
            if (adManager) {
                auto* manager = e.CreateObject("Ads")->AddComponent<AdManager>();
                manager->_showBannerOnStart = false;
                manager->_showInterstitialOnStart = false;
            }
            e.CreateObject("Restart")->AddComponent<ChangeSceneRewarded>();
        });
        Load("Level");
        // Drops the calls made while the level started, so a test sees just those its restart
        // request causes.
        ads->ClearCalls();
    }
    ChangeSceneRewarded& Control() { return *engine.FindComponent<ChangeSceneRewarded>(); }
    testing_support::EventWatch watch;
};

TEST_F(ChangeSceneRewardedTest, AWatchedVideoRestartsTheLevelAfterOneSceneChange) {
    AddLevel();
    ads->SetLoaded(platform::AdType::RewardedVideo, true);
    Control().RestartSceneRewarded();
    EXPECT_EQ(Calls(), (Strings{"isLoaded 128 -> true", "show 128"}));
    EXPECT_FALSE(engine.LoadPending()) << "not before the video ends";
    ads->ReportRewardedFinished(true);
    EXPECT_EQ(watch.Count("change"), 1);
    EXPECT_TRUE(engine.LoadPending());
    // The report only requests the load; this step carries it out.
    engine.Step();
    EXPECT_EQ(engine.ActiveScene(), (platform::SceneInfo{"Level", 4}));
}

TEST_F(ChangeSceneRewardedTest, AVideoNotWatchedOrNotLoadedChangesNothing) {
    AddLevel();
    // No video is loaded yet, so the control asks once and shows nothing.
    Control().RestartSceneRewarded();
    EXPECT_EQ(Calls(), Strings{"isLoaded 128 -> false"});
    ads->SetLoaded(platform::AdType::RewardedVideo, true);
    Control().RestartSceneRewarded();
    // This time the video is shown but reported as not watched; the zero count below covers both
    // attempts.
    ads->ReportRewardedFinished(false);
    EXPECT_EQ(watch.Count("change"), 0);
    EXPECT_FALSE(engine.LoadPending());
}

TEST_F(ChangeSceneRewardedTest, WithoutAnAdManagerNothingHappens) {
    AddLevel(/*adManager=*/false);
    // A video is ready, so the absent manager is the one reason that nothing is asked of the ads
    // service.
    ads->SetLoaded(platform::AdType::RewardedVideo, true);
    Control().RestartSceneRewarded();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(watch.Count("change"), 0);
    EXPECT_FALSE(engine.LoadPending());
}

TEST_F(ChangeSceneRewardedTest, WithoutASceneControllerAWatchedVideoDoesNothing) {
    AddLevel(/*adManager=*/true, /*controller=*/false);
    ads->SetLoaded(platform::AdType::RewardedVideo, true);
    Control().RestartSceneRewarded();
    // The report returns true, so the test gets as far as a finished video and does not pass
    // merely because none was shown.
    EXPECT_TRUE(ads->ReportRewardedFinished(true));
    EXPECT_FALSE(engine.LoadPending());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
