/*
 * On the first frame, initializes the ad network with the network's own app key and this component
 * as listener, then sets muting and requests an interstitial without waiting for the callback,
 * which does nothing.
 */
#include "ads/ads_initialize.h"

#include "platform/engine.h"
#include "platform/registration.h"

void AdsInitialize::OnFirstFrame() {
    auto* ads = GetEngine().Extension<platform::AdNetwork>();
    if (ads == nullptr) {
        LogError("there is no ad network; ads are not started");
        return;
    }
    ads->Initialize(ads->AppKey(), kAdTypes, *this);
    ads->MuteVideosIfCallsMuted(true);
    ads->Preload(platform::AdType::Interstitial);
}

void AdsInitialize::onInitializationFinished(const std::vector<std::string>&) {}

void AdsInitialize::Reflect(platform::TypeBuilder<AdsInitialize>&) {}

GAME_REGISTER_TYPE(AdsInitialize)
