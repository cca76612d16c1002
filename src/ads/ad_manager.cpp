/*
 * Turns scene start, checkpoint events and direct calls into requests to the engine's ad network.
 * Each request looks the network up afresh through Ads(), so without one it ends in a log line and
 * nothing else. Interstitials and rewarded videos go out only after an IsLoaded check, while the
 * banner is requested without one. The two start flags are read once, in OnFirstFrame.
 */
#include "ads/ad_manager.h"

#include <nlohmann/json.hpp>

#include "checkpoints/check_point_manager.h"
#include "platform/engine.h"
#include "platform/registration.h"

namespace platform {

// The settings hold a record of their own type, so the nested one is read on demand.
template <>
struct FieldTraits<std::unique_ptr<BannerSettings>> {
    // A null ends the nesting by leaving `out` empty; any other value gets a fresh record, whose
    // own read can come back here one level down. The old record is already replaced when a read
    // fails.
    static bool Read(FieldReader& r, const nlohmann::json& v,
                     std::unique_ptr<BannerSettings>& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        out = std::make_unique<BannerSettings>();
        return FieldTraits<BannerSettings>::Read(r, v, *out);
    }
};

}  // namespace platform

void BannerSettings::Reflect(platform::TypeBuilder<BannerSettings>& t) {
    t.Field("bannerSettings", &BannerSettings::bannerSettings);
}

platform::AdNetwork* AdManager::Ads() const {
    auto* ads = GetEngine().Extension<platform::AdNetwork>();
    if (ads == nullptr) LogError("there is no ad network; no ad is shown");
    return ads;
}

void AdManager::OnFirstFrame() {
    if (_showBannerOnStart) ShowBanner();
    if (_showInterstitialOnStart) ShowInterstitial();
    // Looked up once: a checkpoint manager that appears after this frame is not listened to.
    if (auto* checkpoints = GetEngine().FindComponent<CheckPointSystem::CheckPointManager>())
        checkpoints->OnNewCheckPoint.AddListener(this, [this] { ShowInterstitial(); });
}

void AdManager::ShowBanner() {
    if (auto* ads = Ads()) ads->Show(platform::AdType::BannerBottom);
}

void AdManager::HideBanner() {
    if (auto* ads = Ads()) ads->HideBanner();
}

void AdManager::ShowInterstitial() {
    auto* ads = Ads();
    if (ads != nullptr && ads->IsLoaded(platform::AdType::Interstitial))
        ads->Show(platform::AdType::Interstitial);
}

// With no network or no loaded video, `action` is not passed on, so the caller gets no result from
// the network.
void AdManager::ShowRewarded(platform::RewardedCompletion action) {
    auto* ads = Ads();
    if (ads != nullptr && ads->IsLoaded(platform::AdType::RewardedVideo))
        ads->Show(platform::AdType::RewardedVideo, std::move(action));
}

void AdManager::Reflect(platform::TypeBuilder<AdManager>& t) {
    t.Field("_bannerSettings", &AdManager::_bannerSettings)
        .Field("_showBannerOnStart", &AdManager::_showBannerOnStart)
        .Field("_showInterstitialOnStart", &AdManager::_showInterstitialOnStart)
        .Note("heading:_bannerSettings", "Banner Options")
        .Note("heading:_showInterstitialOnStart", "Interstitial Options")
        .Method("ShowBanner", &AdManager::ShowBanner)
        .Method("HideBanner", &AdManager::HideBanner)
        .Method("ShowInterstitial", &AdManager::ShowInterstitial);
}

GAME_REGISTER_TYPE(AdManager)
