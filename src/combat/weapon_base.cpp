/*
 * Gives weapons their common firing path: the caller tests CanFire, then SpawnProjectile plays the
 * sound, places the prefab at the fire point, passes on damage and aim, and sets the next fire
 * time. A subclass that overrides OnCreate must call this one, or its shots have no sound source.
 */
#include "combat/weapon_base.h"

#include <optional>

#include "combat/projectile.h"
#include "platform/engine.h"

void WeaponBase::OnCreate() {
    platform::SceneObject* holder = GetEngine().CreateObject("ShotSound", &Object());
    holder->GetTransform().SetLocalPosition(platform::Vec3::Zero());
    holder->GetTransform().SetLocalRotation(platform::Quat::Identity());
    auto* source = holder->AddComponent<platform::AudioSource>();
    source->spatialBlend = 1.0f;
    // Taken once at creation; a later change of `_fireSound` does not reach the source.
    source->clip = _fireSound;
    source->playOnCreate = false;
    _audioSource = source;
}

bool WeaponBase::CanFire() const {
    return GetEngine().GetTime().SinceStart() >= nextFireTime;
}

void WeaponBase::PlayShootAudio() {
    platform::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    source->pitch = GetEngine().GetRandom().Range(0.9f, 1.1f);
    source->Play();
}

void WeaponBase::SpawnProjectile(const platform::Vec3& targetPosition) {
    PlayShootAudio();
    platform::SceneObject* point = firePoint.Get();
    platform::Engine& engine = GetEngine();
    // Returning here leaves `nextFireTime` alone, so a failed attempt costs no cooldown.
    if (!projectilePrefab || point == nullptr) {
        engine.GetLog().Warning("ProjectilePrefab or FirePoint not defined!");
        return;
    }
    platform::SceneObject* copy = projectilePrefab->Instantiate(
        engine, nullptr, point->GetTransform().Position(), platform::Quat::Identity());
    if (copy != nullptr) {
        if (auto* projectile = copy->GetComponent<Projectile>()) {
            // The weapon's damage replaces the prefab's own.
            projectile->damage = damage;
            projectile->Initialize(targetPosition);
        }
    }
    // A shot at 12.5 s with a cooldown of 1 allows the next from 13.5 s.
    nextFireTime = engine.GetTime().SinceStart() + static_cast<double>(fireCooldown);
}
