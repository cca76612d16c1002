#pragma once

#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/component.h"
#include "platform/reflect.h"

/// Banner settings as designers keep them; nothing reads them.
struct BannerSettings {
    std::unique_ptr<BannerSettings> bannerSettings;

    static void Reflect(platform::TypeBuilder<BannerSettings>& t);
};

/// Shows the bottom banner and, when one is loaded, an interstitial as its scene starts, and
/// an interstitial at every odd-numbered checkpoint of the scene's checkpoint manager.
/// Shows rewarded videos for whoever asks.
class AdManager : public platform::Component {
  public:
    BannerSettings _bannerSettings;
    bool _showBannerOnStart = true;
    bool _showInterstitialOnStart = true;

    void OnFirstFrame() override;

    void ShowBanner();
    void HideBanner();
    /// Only when one is loaded.
    void ShowInterstitial();
    /// Only when one is loaded; `action` hears whether the video was watched to its end.
    void ShowRewarded(platform::RewardedCompletion action);

    static void Reflect(platform::TypeBuilder<AdManager>& t);

  private:
    platform::AdNetwork* Ads() const;
};
