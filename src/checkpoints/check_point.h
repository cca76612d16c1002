#pragma once

#include "platform/component.h"
#include "platform/physics/contact_receiver.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace CheckPointSystem {

class CheckPointManager;

/// One numbered trigger of a level. Its manager numbers it and hands itself over at start-up;
/// every collider that enters is passed on to that manager to judge.
class CheckPoint : public platform::Component, public platform::ContactReceiver {
  public:
    int Index = 0;
    platform::Ref<CheckPointManager> Manager;

    void OnFirstFrame() override;
    void OnContactBegin(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<CheckPoint>& t);
};

}  // namespace CheckPointSystem
