#pragma once

#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/kit/health.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/routine.h"

/// Turns the player's death into OnDeath at once and AfterTimerAfterDeath `_timer` whole
/// seconds later, optionally freeing the cursor in between.
class PlayerDeathListener : public platform::Component {
  public:
    platform::DesignerEvent OnDeath;
    platform::DesignerEvent AfterTimerAfterDeath;
    int _timer = 5;
    bool _showMouseAfterDeath = false;

    void OnCreate() override;
    void OnFirstFrame() override;

    const platform::Ref<platform::Health>& PlayerHealth() const { return _playerHealth; }

    static void Reflect(platform::TypeBuilder<PlayerDeathListener>& t);

  private:
    void AfterDeath();
    platform::Routine AfterPlayerDeath();

    platform::Ref<platform::Health> _playerHealth;
};
