#pragma once

#include <string>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/reflect.h"

/// A shot that flies straight on at `speed` in the direction it was aimed, through everything
/// that lacks its tag. At its first contact with a collider tagged `CollideTag` whose object
/// carries the kit's health it deals `damage` there, leaves its hit effect and removes itself;
/// otherwise it removes itself after 5 seconds.
class Projectile : public platform::Component, public platform::ContactReceiver {
  public:
    std::string CollideTag;
    platform::PrefabRef VFXPrefab;
    float speed = 10.0f;
    float damage = 10.0f;
    float destroyTimer = 5.0f;
    platform::Vec3 direction;

    /// Aims at a world point; a point on top of the projectile leaves it standing.
    void Initialize(const platform::Vec3& targetPosition);

    void OnFrame() override;
    void OnContactBegin(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<Projectile>& t);
};
