#pragma once

#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/component.h"
#include "platform/reflect.h"

/// Starts the ad network when its scene starts, for every kind of ad the game uses, and
/// pre-loads an interstitial. Every scene that holds one starts the network again.
class AdsInitialize : public platform::Component, public platform::IAdsInitializationListener {
  public:
    /// Interstitial, banner, rewarded video and medium rectangle.
    static constexpr int kAdTypes = platform::AdType::Interstitial | platform::AdType::Banner |
                                    platform::AdType::RewardedVideo |
                                    platform::AdType::MediumRectangle;

    void OnFirstFrame() override;
    /// Start-up errors are of no use to the game: ignored.
    void onInitializationFinished(const std::vector<std::string>& errors) override;

    static void Reflect(platform::TypeBuilder<AdsInitialize>& t);
};
