/*
 * Initialize fixes the direction, OnFrame moves the object along it and runs down its lifetime,
 * and OnContactBegin deals the damage and ends the flight. The direction is not corrected on the
 * way, so the shot does not home in.
 */
#include "combat/projectile.h"

#include <optional>

#include "platform/engine.h"
#include "platform/kit/health.h"
#include "platform/registration.h"

void Projectile::Initialize(const platform::Vec3& targetPosition) {
    const platform::Vec3 offset = targetPosition - Object().GetTransform().Position();
    const float length = offset.Length();
    // The threshold avoids dividing by a length near zero. An offset of (3,0,4) has length 5 and
    // becomes (0.6,0,0.8), so `speed` alone sets the pace.
    direction = length > 0.00001f ? offset / length : platform::Vec3::Zero();
}

void Projectile::OnFrame() {
    const float dt = GetEngine().GetTime().FrameTime();
    platform::Transform& t = Object().GetTransform();
    t.SetPosition(t.Position() + direction * speed * dt);
    destroyTimer -= dt;
    if (destroyTimer < 0) GetEngine().Destroy(&Object());
}

void Projectile::OnContactBegin(platform::Collider& other) {
    platform::SceneObject& hit = other.Object();
    if (!hit.CompareTag(CollideTag)) return;
    auto* health = hit.GetComponent<platform::Health>();
    // A tagged object without health does not use up the shot, which flies on.
    if (health == nullptr) return;
    health->ApplyDamage(damage, platform::Vec3::Zero());
    // The damage may have ended the fight and removed this shot already.
    if (IsDestroyed()) return;
    platform::Engine& engine = GetEngine();
    const platform::Vec3 at = Object().GetTransform().Position();
    // A missing effect is only logged; the shot is still removed below.
    if (VFXPrefab)
        VFXPrefab->Instantiate(engine, nullptr, at, platform::Quat::Identity());
    else
        LogError("VFXPrefab is not set; the hit on '" + hit.Path() + "' leaves no effect");
    engine.Destroy(&Object());
}

void Projectile::Reflect(platform::TypeBuilder<Projectile>& t) {
    t.Field("CollideTag", &Projectile::CollideTag)
        .Field("VFXPrefab", &Projectile::VFXPrefab)
        .Field("speed", &Projectile::speed)
        .Field("damage", &Projectile::damage);
}

GAME_REGISTER_TYPE(Projectile)
