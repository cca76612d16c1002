/*
 * Reads the save record at creation and, when it says ads are off, runs the same DisableAds that
 * is registered for outside callers. DisableAds works in a fixed order: the network first, then
 * the save file, then the scene's objects, with its own object last.
 */
#include "ads/ads_disabler.h"

#include "ads/ad_manager.h"
#include "ads/json_save_system.h"
#include "platform/ads/ad_network.h"
#include "platform/engine.h"
#include "platform/registration.h"

void AdsDisabler::OnCreate() {
    Initialize();
}

void AdsDisabler::Initialize() {
    playerData = JsonSaveSystem::LoadData();
    if (playerData.AdsDisabled) DisableAds();
}

void AdsDisabler::DisableAds() {
    platform::Engine& engine = GetEngine();
    if (auto* ads = engine.Extension<platform::AdNetwork>()) {
        for (const std::string& network : adNetworks) {
            ads->DisableNetwork(network, platform::AdType::Interstitial);
            ads->DisableNetwork(network, platform::AdType::Banner);
        }
        ads->HideBanner();
        ads->Destroy(platform::AdType::Interstitial);
        ads->Destroy(platform::AdType::Banner);
        // The banner the game shows is the bottom one.
        ads->Destroy(platform::AdType::BannerBottom);
    } else {
        LogError("there is no ad network to turn off; the choice is still saved");
    }
    // Reached with or without a network. When a recorded choice is applied again, the same record
    // is simply written once more.
    playerData.AdsDisabled = true;
    JsonSaveSystem::SaveData(playerData);
    if (auto* manager = engine.FindComponent<AdManager>()) engine.Destroy(manager);
    // An unset or vanished button is skipped; otherwise its whole object goes, not just the
    // component.
    if (platform::Button* own = button.Get()) engine.Destroy(&own->Object());
    engine.Destroy(&Object());
}

void AdsDisabler::Reflect(platform::TypeBuilder<AdsDisabler>& t) {
    t.Field("button", &AdsDisabler::button).Method("DisableAds", &AdsDisabler::DisableAds);
}

GAME_REGISTER_TYPE(AdsDisabler)
