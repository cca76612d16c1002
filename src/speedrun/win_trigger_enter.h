#pragma once

#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/reflect.h"

/// The finish of a level: when the player enters, every coin of the level becomes collectable
/// again, OnPlayerEnter is raised and the cursor is freed. It keeps no state, so every entry
/// repeats all of it.
class WinTriggerEnter : public platform::Component, public platform::ContactReceiver {
  public:
    platform::DesignerEvent OnPlayerEnter;

    void OnContactBegin(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<WinTriggerEnter>& t);
};
