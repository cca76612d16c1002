#pragma once

#include "platform/component.h"
#include "platform/physics/contact_receiver.h"
#include "platform/reflect.h"

/// A hazard: a living player who enters is damaged, at most once per cooldown counted in
/// physics time. Staying inside never hits again; only a new entry can.
class DamageDealingCollider : public platform::Component, public platform::ContactReceiver {
  public:
    int _damageAmount = 1000;
    float _timeBeforeNextAttack = 0.0f;

    void OnPhysicsStep() override;
    void OnContactBegin(platform::Collider& other) override;

    /// Physics time since the last hit, or since creation before the first one.
    float Timer() const { return _timer; }

    static void Reflect(platform::TypeBuilder<DamageDealingCollider>& t);

  private:
    float _timer = 0.0f;
};
