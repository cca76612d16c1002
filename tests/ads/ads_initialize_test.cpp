/*
 * Checks the calls that start the ad network and the case where there is none. The first two tests
 * use the ads fixture, which records the calls, and the last builds a bare engine without an ad
 * network.
 */
#include "ads/ads_initialize.h"

#include <gtest/gtest.h>

#include "support/ads_fixture.h"

namespace {

class AdsInitializeTest : public testing_support::AdsTest {};

TEST_F(AdsInitializeTest, StartsTheNetworkForEveryAdTypeThenMutesAndPreloadsAnInterstitial) {
    AddScene("Level",
             [](platform::Engine& e) { e.CreateObject("Ads")->AddComponent<AdsInitialize>(); });
    Load("Level");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"initialize " + std::string(kAppKey) + " 647",
                                                 "muteVideosIfCallsMuted true", "preload 3"}));
    // Further frames give the end of start-up a chance to happen; the count of three shows that it
    // adds no call.
    engine.RunFrames(3);
    EXPECT_EQ(Calls().size(), 3u) << "the end of start-up asks for nothing";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AdsInitializeTest, EveryStartOfItsSceneStartsTheNetworkAgain) {
    AddScene("Level",
             [](platform::Engine& e) { e.CreateObject("Ads")->AddComponent<AdsInitialize>(); });
    Load("Level");
    Load("Level");
    int starts = 0;
    for (const std::string& call : Calls())
        starts += call.rfind("initialize ", 0) == 0;
    EXPECT_EQ(starts, 2);
}

TEST(AdsInitializeAlone, WithoutAnAdNetworkSaysSoAndStartsNothing) {
    platform::Engine engine;
    engine.AddScene(
        "Level", [](platform::Engine& e) { e.CreateObject("Ads")->AddComponent<AdsInitialize>(); });
    // Loads the only registered scene by its index; the step then carries out the request and
    // starts the component.
    engine.RequestLoad(0);
    engine.Step();
    EXPECT_EQ(engine.GetLog().Texts(platform::LogLevel::Error),
              std::vector<std::string>{
                  "AdsInitialize on 'Ads': there is no ad network; ads are not started"});
}

}  // namespace
