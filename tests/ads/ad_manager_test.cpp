/*
 * Checks when AdManager asks the ad network for something: at scene start, at checkpoints and on
 * direct calls. The network is a recorder whose log of calls is compared as text, so both the
 * order and the absence of calls are tested. The start cases vary the flags, the checkpoint tests
 * run in a level whose start ads are off, and the last test uses a scene without checkpoints.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "checkpoints/check_point_level.h"
#include "support/ads_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// One row of the start test: the two flags, whether an interstitial is loaded, and the exact calls
// expected in order.
struct StartCase {
    const char* name;
    bool banner;
    bool interstitial;
    bool loaded;
    Strings calls;
};

class AdManagerStart : public testing_support::AdsTest,
                       public ::testing::WithParamInterface<StartCase> {};

TEST_P(AdManagerStart, ShowsWhatItsFlagsAskForAndAnInterstitialOnlyWhenLoaded) {
    const StartCase& c = GetParam();
    // Capturing the row by reference is fine here, because the parameter outlives the test body in
    // which the scene is loaded.
    AddScene("Level", [&c](platform::Engine& e) {
        auto* manager = e.CreateObject("Ads")->AddComponent<AdManager>();
        manager->_showBannerOnStart = c.banner;
        manager->_showInterstitialOnStart = c.interstitial;
    });
    // Set before the load, since the manager asks about the interstitial while the scene starts.
    ads->SetLoaded(platform::AdType::Interstitial, c.loaded);
    Load("Level");
    engine.Step();
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_TRUE(Errors().empty());
}

// The banner is shown without asking whether it is loaded, while the interstitial is asked about
// first and shown only on true. With both flags off the log must stay empty, even though an
// interstitial is loaded.
INSTANTIATE_TEST_SUITE_P(
    Flags, AdManagerStart,
    ::testing::Values(
        StartCase{"Defaults", true, true, true, {"show 8", "isLoaded 3 -> true", "show 3"}},
        StartCase{"NothingLoaded", true, true, false, {"show 8", "isLoaded 3 -> false"}},
        StartCase{"BannerOnly", true, false, true, {"show 8"}},
        StartCase{"InterstitialOnly", false, true, true, {"isLoaded 3 -> true", "show 3"}},
        StartCase{"BothOffAsksNothing", false, false, true, {}}),
    [](const auto& p) { return std::string(p.param.name); });

/// A level with checkpoints (as the checkpoint tests build it) and an ad manager.
class AdManagerLevel : public testing_support::CheckPointLevelTest {
  protected:
    // Both start ads are switched off in the tweak, so that calls seen in these tests come from
    // checkpoints or from the test itself.
    AdManagerLevel() {
        ads = engine.Extension<platform::AdNetwork>();
        AddLevel("Level", {.checkPoints = 6, .tweak = [](platform::Engine& e, auto&) {
                               auto* manager = e.CreateObject("Ads")->AddComponent<AdManager>();
                               manager->_showBannerOnStart = false;
                               manager->_showInterstitialOnStart = false;
                           }});
    }
    AdManager& Manager() { return *engine.FindComponent<AdManager>(); }
    platform::AdNetwork* ads = nullptr;
};

TEST_F(AdManagerLevel, AsksForAnInterstitialAtOddCheckpointsOnly) {
    Load("Level");
    ads->SetLoaded(platform::AdType::Interstitial, true);
    Strings after;
    for (int i = 1; i <= 5; ++i) {
        // Cleared on each round so the log belongs to one checkpoint. Entering 1 gives "1:isLoaded
        // 3 -> true,show 3", and entering 2 leaves the log empty and gives "2:".
        ads->ClearCalls();
        Enter(i);
        after.push_back(std::to_string(i) + ":" + (ads->Calls().empty() ? "" : ads->Calls()[0]) +
                        (ads->Calls().size() > 1 ? "," + ads->Calls()[1] : ""));
    }
    EXPECT_EQ(after, (Strings{"1:isLoaded 3 -> true,show 3", "2:", "3:isLoaded 3 -> true,show 3",
                              "4:", "5:isLoaded 3 -> true,show 3"}));
}

TEST_F(AdManagerLevel, ARemovedAdManagerHearsNoMoreCheckpoints) {
    Load("Level");
    // Checkpoint 1 is odd and would cause a question to the network if the manager were still
    // listening.
    engine.Destroy(&Manager());
    engine.Step();
    Enter(1);
    EXPECT_TRUE(ads->Calls().empty());
}

TEST_F(AdManagerLevel, BannerOperationsAskTheNetworkEachTime) {
    Load("Level");
    Manager().ShowBanner();
    Manager().HideBanner();
    Manager().ShowBanner();
    // The second show is passed on as well; the manager does not skip a call because a banner was
    // shown before.
    EXPECT_EQ(ads->Calls(), (Strings{"show 8", "hideBanner", "show 8"}));
}

TEST_F(AdManagerLevel, ARewardedVideoIsShownWhenLoadedAndLeavesTheActionToTheReport) {
    Load("Level");
    platform::SceneObject* owner = engine.CreateObject("Owner");
    std::vector<bool> heard;
    // Builds a fresh completion for each request, tied to the owner object and recording the
    // reported result in the list.
    auto action = [&] {
        return platform::RewardedCompletion(owner, [&heard](bool w) { heard.push_back(w); });
    };
    Manager().ShowRewarded(action());
    EXPECT_EQ(ads->Calls(), Strings{"isLoaded 128 -> false"});
    // With no video loaded the action is dropped: nothing stays pending that a later report could
    // set off.
    EXPECT_FALSE(ads->RewardedPending());

    ads->ClearCalls();
    ads->SetLoaded(platform::AdType::RewardedVideo, true);
    Manager().ShowRewarded(action());
    EXPECT_EQ(ads->Calls(), (Strings{"isLoaded 128 -> true", "show 128"}));
    // Showing the video must not run the action; only the report does, and it passes its result
    // on.
    EXPECT_TRUE(heard.empty());
    ads->ReportRewardedFinished(true);
    EXPECT_EQ(heard, std::vector<bool>{true});
}

// For scenes without checkpoints, on the plain ads fixture.
class AdManagerScene : public testing_support::AdsTest {};

TEST_F(AdManagerScene, WithoutACheckpointManagerShowsItsStartAdsAndSubscribesToNothing) {
    AddScene("Menu", [](platform::Engine& e) { e.CreateObject("Ads")->AddComponent<AdManager>(); });
    Load("Menu");
    // The default flags have both start ads on. No interstitial was loaded, so the question is
    // answered false and no show follows.
    EXPECT_EQ(Calls(), (Strings{"show 8", "isLoaded 3 -> false"}));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
