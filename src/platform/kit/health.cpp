/*
 * Keeps health and raises OnDead once per death. Damage and the frame update both end in
 * CheckHealth, where isDead_ blocks a repeat until a check finds health above 0.
 */
#include "platform/kit/health.h"

#include <algorithm>

#include "platform/registration.h"

namespace platform {

void Health::OnCreate() {
    // Caps the starting value only; a later direct write may exceed maxHealth.
    currentHealth_ = std::min(currentHealth_, maxHealth);
}

void Health::OnFrame() {
    CheckHealth();
}

void Health::ApplyDamage(float amount, const Vec3& hitPoint) {
    if (isDead_) return;
    lastHitPoint_ = hitPoint;
    currentHealth_ = std::max(0.0f, currentHealth_ - amount);
    CheckHealth();
}

void Health::CheckHealth() {
    if (currentHealth_ > 0) {
        isDead_ = false;  // revived by a direct write
        return;
    }
    if (isDead_) return;
    // Set before the event, so a receiver that applies more damage returns early instead of
    // raising it again.
    isDead_ = true;
    OnDead.Raise();
}

void Health::Reflect(TypeBuilder<Health>& t) {
    t.Field("maxHealth", &Health::maxHealth)
        .Field("currentHealth", &Health::currentHealth_)
        .Event("OnDead", &Health::OnDead)
        .Method("ApplyDamage", &Health::ApplyDamageAmount);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::Health, Health)
