#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

/// Makes the game forget the checkpoint reached, so the next level starts on its first one.
class CheckPointClearer : public platform::Component {
  public:
    bool _onStart = true;

    void OnFirstFrame() override;
    void ClearCheckPointData();

    static void Reflect(platform::TypeBuilder<CheckPointClearer>& t);
};
