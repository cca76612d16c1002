#pragma once

#include <vector>

#include "ads/ad_manager.h"
#include "ads/base_ability.h"
#include "ads/jump_up_ability.h"
#include "ads/speed_up_ability.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/button.h"

/// The boosts on its object and below it: a boost button asks here for a rewarded video, and
/// a video watched to its end switches that boost on.
class AbilitiesManager : public platform::Component {
  public:
    static constexpr int kSpeedId = 0;
    static constexpr int kJumpId = 1;

    platform::Ref<platform::Button> _speedUpButton;
    platform::Ref<platform::Button> _jumpUpButton;

    void OnEnabled() override;
    void OnFirstFrame() override;

    /// 0 asks for the speed boost, 1 for the jump boost; other ids do nothing.
    void Rewarded(int id);
    void EnableAllAbilities();

    const std::vector<platform::Ref<BaseAbility>>& Abilities() const { return _abilities; }
    AdManager* HeldAdManager() const { return _adManager.Get(); }

    static void Reflect(platform::TypeBuilder<AbilitiesManager>& t);

  private:
    void enableJumpAbility(bool complete);
    void enableSpeedAbility(bool complete);

    std::vector<platform::Ref<BaseAbility>> _abilities;
    platform::Ref<SpeedUpAbility> _speedUp;
    platform::Ref<JumpUpAbility> _jumpUp;
    platform::Ref<AdManager> _adManager;
};
