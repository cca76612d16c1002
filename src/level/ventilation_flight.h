#pragma once

#include "platform/component.h"
#include "platform/physics/contact_receiver.h"
#include "platform/physics/rigid_body.h"
#include "platform/ref.h"
#include "platform/reflect.h"

/// A lift vent: at every physics step while the player is inside, the player's vertical speed
/// is `_value` and its z speed 0; its x speed is kept.
class VentilationFlight : public platform::Component, public platform::ContactReceiver {
  public:
    float _value = 5.0f;

    void OnContactBegin(platform::Collider& other) override;
    void OnContactEnd(platform::Collider& other) override;
    void OnPhysicsStep() override;

    bool IsPlayerInCollider() const { return _playerInCollider; }
    platform::RigidBody* PlayerBody() const { return _playerRigidbody.Get(); }

    static void Reflect(platform::TypeBuilder<VentilationFlight>& t);

  private:
    platform::Ref<platform::RigidBody> _playerRigidbody;
    bool _playerInCollider = false;
};
