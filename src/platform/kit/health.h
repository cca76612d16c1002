#pragma once

#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/math.h"

namespace platform {

template <class T>
class TypeBuilder;

/// The character kit's health: current and maximum health, damage, a dead flag and a death
/// event raised once per death, at the first health check after health reached 0. A check
/// runs in every frame and right after each damage, so a direct write of 0 is noticed too.
class Health : public Component {
  public:
    float maxHealth = 100.0f;
    DesignerEvent OnDead;

    float CurrentHealth() const { return currentHealth_; }
    /// A direct write; no check runs until the next one is due.
    void SetCurrentHealth(float value) { currentHealth_ = value; }
    /// Ignored while dead. Health does not go below 0.
    void ApplyDamage(float amount, const Vec3& hitPoint);
    /// Entry point for scene data and scripts: damage with no particular hit point.
    void ApplyDamageAmount(float amount) { ApplyDamage(amount, Vec3::Zero()); }
    bool IsDead() const { return isDead_; }
    Vec3 LastHitPoint() const { return lastHitPoint_; }

    void OnCreate() override;
    void OnFrame() override;

    static void Reflect(TypeBuilder<Health>& t);

  private:
    void CheckHealth();

    float currentHealth_ = 100.0f;
    bool isDead_ = false;
    Vec3 lastHitPoint_;
};

}  // namespace platform
