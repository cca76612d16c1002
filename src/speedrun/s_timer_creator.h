#pragma once

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/reflect.h"

/// Starts a run: creates the run timer from its template when no timer is alive.
class STimerCreator : public platform::Component {
  public:
    platform::PrefabRef _timerPrefab;

    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<STimerCreator>& t);
};
