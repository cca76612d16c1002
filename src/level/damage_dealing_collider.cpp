/*
 * Damages on entry only, gated by a timer that the physics steps advance and a hit resets.
 */
#include "level/damage_dealing_collider.h"

#include "platform/engine.h"
#include "platform/kit/health.h"
#include "platform/physics/collider.h"
#include "platform/registration.h"

void DamageDealingCollider::OnPhysicsStep() {
    _timer += GetEngine().GetTime().PhysicsStepTime();
}

void DamageDealingCollider::OnContactBegin(platform::Collider& other) {
    platform::SceneObject& entering = other.Object();
    auto* health = entering.GetComponent<platform::Health>();
    if (health == nullptr) return;
    // The timer starts at 0, so a wait of 2 also holds back hits in the first 2 seconds. The
    // default of 0 never blocks.
    if (!entering.CompareTag("Player") || health->IsDead() || _timer < _timeBeforeNextAttack)
        return;
    health->ApplyDamage(static_cast<float>(_damageAmount), platform::Vec3::Zero());
    // Reset only by a hit; an entry that was refused doesn't prolong the wait.
    _timer = 0.0f;
}

void DamageDealingCollider::Reflect(platform::TypeBuilder<DamageDealingCollider>& t) {
    t.Field("_damageAmount", &DamageDealingCollider::_damageAmount)
        .Field("_timeBeforeNextAttack", &DamageDealingCollider::_timeBeforeNextAttack);
}

GAME_REGISTER_TYPE(DamageDealingCollider)
