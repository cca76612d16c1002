#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

/// Sends the Projectile on its object off along the way the object faces, once, before its
/// first frame: for shooters that only place and turn their shot (the chef) and leave the
/// aiming to the shot.
class LaunchForward : public platform::Component {
  public:
    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<LaunchForward>& t);
};
