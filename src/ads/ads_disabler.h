#pragma once

#include <string>
#include <vector>

#include "ads/player_data.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/button.h"

/// The player's switch that turns banners and interstitials off for good: it tells the ad
/// network, records the choice in the save file and removes the scene's ad manager, its own
/// button and itself. At every start of its scene it applies a recorded choice again, before
/// any component's first frame. Rewarded videos stay on.
class AdsDisabler : public platform::Component {
  public:
    platform::Ref<platform::Button> button;
    PlayerData playerData;
    /// The ad networks behind the ad network's mediation, as it names them.
    std::vector<std::string> adNetworks = {
        "adcolony", "admob",      "amazon_ads", "applovin",  "bidmachine", "chartboost",
        "facebook", "ironsource", "my_target",  "smaato",    "inmobi",     "mopub",
        "ogury",    "startapp",   "tapjoy",     "unity_ads", "vungle",     "yandex"};

    void OnCreate() override;
    void DisableAds();

    static void Reflect(platform::TypeBuilder<AdsDisabler>& t);

  private:
    void Initialize();
};
