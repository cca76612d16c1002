/*
 * Checks the scripted ad network: what it records, when start-up ends and who hears about a
 * rewarded video. Tests play the outside world through SetLoaded and ReportRewardedFinished, while
 * the other calls are those a game would make. Start-up answers arrive in a later frame through a
 * listener, whereas a rewarded completion waits until a report is made. Both are tied to an
 * owner's lifetime, so several tests destroy the owner first and check that nothing is called.
 */
#include "platform/ads/ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ads_fixture.h"

namespace {

using platform::AdType::Interstitial;
using platform::AdType::RewardedVideo;
using Strings = std::vector<std::string>;

/// Counts start-up ends.
class StartUpProbe : public platform::Component, public platform::IAdsInitializationListener {
  public:
    int finished = 0;
    // Frame of the latest finish, to compare with the frame in which Initialize was called.
    std::uint64_t frame = 0;
    // Checks the errors here because they are passed to the listener and not kept.
    void onInitializationFinished(const std::vector<std::string>& errors) override {
        ++finished;
        frame = GetEngine().GetTime().FrameCount();
        EXPECT_TRUE(errors.empty());
    }
};

class AdNetworkTest : public testing_support::AdsTest {
  protected:
    StartUpProbe* Probe() { return engine.CreateObject("Probe")->AddComponent<StartUpProbe>(); }
    /// A completion owned by `owner` that records what it heard.
    platform::RewardedCompletion Recording(const platform::Lifetime* owner) {
        return platform::RewardedCompletion(owner,
                                            [this](bool watched) { heard.push_back(watched); });
    }
    // Answers in the order they arrive. Its length shows how often a completion ran, so a double
    // call cannot hide.
    std::vector<bool> heard;
};

TEST_F(AdNetworkTest, TracesEveryCallWithItsArgumentsAndAnswers) {
    engine.GetLog().SetTracing(true);
    StartUpProbe* probe = Probe();
    ads->Initialize(kAppKey, 647, *probe);
    ads->MuteVideosIfCallsMuted(true);
    ads->Preload(Interstitial);
    // Part of the test script and not an ad call, so it has no entry in the expected list.
    ads->SetLoaded(Interstitial, true);
    EXPECT_TRUE(ads->IsLoaded(Interstitial));
    // Types 4 and 8 were never loaded. Both calls answer false and are still recorded.
    EXPECT_FALSE(ads->IsLoaded(4));
    EXPECT_TRUE(ads->Show(Interstitial));
    EXPECT_FALSE(ads->Show(8));
    ads->HideBanner();
    ads->Destroy(4);
    ads->DisableNetwork("admob", 3);

    // Only isLoaded carries its answer; the two show entries read alike although one succeeded and
    // the other did not. The interstitial type appears as the number 3.
    const Strings expected = {"initialize " + std::string(kAppKey) + " 647",
                              "muteVideosIfCallsMuted true",
                              "preload 3",
                              "isLoaded 3 -> true",
                              "isLoaded 4 -> false",
                              "show 3",
                              "show 8",
                              "hideBanner",
                              "destroy 4",
                              "disableNetwork admob 3"};
    EXPECT_EQ(Calls(), expected);
    Strings traces;
    for (const std::string& t : Texts(platform::LogLevel::Trace))
        if (t.rfind("ads ", 0) == 0) traces.push_back(t.substr(4));
    EXPECT_EQ(traces, expected);
}

TEST_F(AdNetworkTest, LoadedAdsStayLoadedAndDoNotWaitForStartUp) {
    ads->SetLoaded(Interstitial, true);
    EXPECT_TRUE(ads->IsLoaded(Interstitial)) << "before any start-up";
    ads->Show(Interstitial);
    EXPECT_TRUE(ads->IsLoaded(Interstitial)) << "only the script unloads";
    // Showing did not use the ad up, so it takes this call to make it unavailable.
    ads->SetLoaded(Interstitial, false);
    EXPECT_FALSE(ads->IsLoaded(Interstitial));
}

TEST_F(AdNetworkTest, StartUpEndsInALaterFrameOnceAndNeverReachesARemovedListener) {
    StartUpProbe* kept = Probe();
    StartUpProbe* removed = Probe();
    engine.Step();
    const std::uint64_t frame = engine.GetTime().FrameCount();
    ads->Initialize(kAppKey, 647, *kept);
    ads->Initialize(kAppKey, 647, *removed);
    // Destroyed while its start-up is still outstanding; the pending answer must be dropped, not
    // delivered.
    engine.Destroy(&removed->Object());
    EXPECT_EQ(kept->finished, 0) << "not within the call";
    engine.Step();
    EXPECT_EQ(kept->finished, 1);
    EXPECT_GT(kept->frame, frame);
    // Further frames must not deliver the same answer again.
    engine.RunFrames(3);
    EXPECT_EQ(kept->finished, 1);
    // The removed one was freed at the end of its frame; reaching it would be a use after free.
}

TEST_F(AdNetworkTest, AWatchedRewardedVideoCallsItsCompletionOnceWithTheReport) {
    platform::SceneObject* owner = engine.CreateObject("Owner");
    ads->SetLoaded(RewardedVideo, true);
    ASSERT_TRUE(ads->Show(RewardedVideo, Recording(owner)));
    EXPECT_TRUE(heard.empty()) << "showing does not finish it";
    // The return value tells whether a completion was waiting. The first report uses it up, so the
    // second returns false and adds nothing to `heard`.
    EXPECT_TRUE(ads->ReportRewardedFinished(true));
    EXPECT_FALSE(ads->ReportRewardedFinished(true)) << "a second report finds nothing";
    EXPECT_EQ(heard, std::vector<bool>{true});

    // The video is still loaded from before, so it can be shown again with a new completion.
    ads->Show(RewardedVideo, Recording(owner));
    // An unwatched video also calls its completion, with false; it is not passed over in silence.
    ads->ReportRewardedFinished(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(AdNetworkTest, NoCompletionIsKeptForAVideoThatWasNotLoadedOrAnotherAdType) {
    platform::SceneObject* owner = engine.CreateObject("Owner");
    // A refused Show must not keep the completion, or a later report would pay for a video nobody
    // saw.
    EXPECT_FALSE(ads->Show(RewardedVideo, Recording(owner)));
    EXPECT_FALSE(ads->RewardedPending());
    ads->SetLoaded(Interstitial, true);
    // This Show succeeds, but the completion is still not kept, because the type is not the
    // rewarded one.
    ads->Show(Interstitial, Recording(owner));
    EXPECT_FALSE(ads->ReportRewardedFinished(true));
    EXPECT_TRUE(heard.empty());
}

TEST_F(AdNetworkTest, ACompletionGoesWithItsOwnerAndANewerVideoReplacesIt) {
    platform::SceneObject* first = engine.CreateObject("First");
    platform::SceneObject* second = engine.CreateObject("Second");
    ads->SetLoaded(RewardedVideo, true);
    // Records false whatever is reported, so a call to this older completion would be visible in
    // `heard`.
    ads->Show(RewardedVideo,
              platform::RewardedCompletion(first, [this](bool) { heard.push_back(false); }));
    ads->Show(RewardedVideo, Recording(second));
    ads->ReportRewardedFinished(true);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "only the video on screen pays";

    ads->Show(RewardedVideo, Recording(second));
    engine.Destroy(second);
    // Checked before and after the step: the completion is dead as soon as Destroy is called, not
    // just once the object is freed at the end of the frame.
    EXPECT_FALSE(ads->ReportRewardedFinished(true));
    engine.Step();
    EXPECT_FALSE(ads->ReportRewardedFinished(true));
    EXPECT_EQ(heard, std::vector<bool>{true});
}

}  // namespace
