#pragma once

#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/physics/contact_receiver.h"
#include "platform/reflect.h"

/// A trigger zone that raises OnPlayerTrigger at every entry of a collider tagged "Player".
class TriggerEnter : public platform::Component, public platform::ContactReceiver {
  public:
    platform::DesignerEvent OnPlayerTrigger;

    void OnContactBegin(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<TriggerEnter>& t);
};
