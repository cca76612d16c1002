#pragma once

#include <memory>

#include "platform/asset.h"
#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// What every weapon shares: the projectile it fires from its fire point with its damage, the
/// cooldown from one shot to the next, and the shot sound on a source of its own (a child
/// object made at creation).
class WeaponBase : public platform::Component {
  public:
    float damage = 10.0f;
    platform::PrefabRef projectilePrefab;
    platform::Ref<platform::SceneObject> firePoint;
    float fireCooldown = 1.0f;
    std::shared_ptr<platform::AudioClip> _fireSound;

    /// A request to fire now if the weapon can.
    virtual void Attack() = 0;

    void OnCreate() override;

    /// Game time from which the weapon is ready again.
    double NextFireTime() const { return nextFireTime; }
    platform::AudioSource* ShotSource() const { return _audioSource.Get(); }

    template <class T>
    static void ReflectCommon(platform::TypeBuilder<T>& t);

  protected:
    /// Ready when the game's time since start has reached the next fire time.
    bool CanFire() const;
    /// One shot at a world point, without the readiness test.
    void SpawnProjectile(const platform::Vec3& targetPosition);

    // Seconds since start, kept in double like the clock: a float falls behind it within a
    // few hours and the cooldown would then let shots through early.
    double nextFireTime = 0;

  private:
    void PlayShootAudio();

    platform::Ref<platform::AudioSource> _audioSource;
};

template <class T>
void WeaponBase::ReflectCommon(platform::TypeBuilder<T>& t) {
    t.Field("damage", &WeaponBase::damage)
        .Field("projectilePrefab", &WeaponBase::projectilePrefab)
        .Field("firePoint", &WeaponBase::firePoint)
        .Field("fireCooldown", &WeaponBase::fireCooldown)
        .Field("_fireSound", &WeaponBase::_fireSound)
        .Method("Attack", &WeaponBase::Attack);
}
