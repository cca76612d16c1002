/*
 * Connects colliders to the physics world and to scene data. Enabling registers a collider and
 * disabling removes it; in between, a changed setting asks the world to rebuild. The world then
 * reads the values back through Shape(), which gives them unscaled.
 */
#include "platform/physics/collider.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/registration.h"

namespace platform {

/// Scene data writes a collider setting through its assignment, so the physics hears of it.
template <class V>
struct FieldTraits<ColliderSetting<V>> {
    // Reads into a copy, so a failed read leaves the setting as it was. The final assignment goes
    // through ColliderSetting, which notifies the collider only if the value differs.
    static bool Read(FieldReader& r, const nlohmann::json& v, ColliderSetting<V>& out) {
        V value = out;
        if (!FieldTraits<V>::Read(r, v, value)) return false;
        out = value;
        return true;
    }
};

// Without a world nothing happens here; InstallPhysics registers the colliders that are already
// enabled when it runs later.
void Collider::OnEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetEngine())) world->Register(*this);
}

void Collider::OnDisabled() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetEngine())) world->Unregister(*this);
}

void Collider::SettingChanged() {
    // An unregistered collider needs no notice, since registering it queues a build from its
    // current values.
    if (physicsEntry_ == nullptr) return;
    if (PhysicsWorld* world = PhysicsWorld::Of(GetEngine())) world->SettingChanged(*this);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

template <class T>
void Collider::ReflectCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", &T::isTrigger)
        .Field("center", &T::center)
        .Observe("isTrigger", [](const Collider& c) { return c.isTrigger.Get(); });
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCommon(t);
    t.Field("size", &BoxCollider::size, NotNegative, "a box's size can't be negative");
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCommon(t);
    t.Field("radius", &SphereCollider::radius, NotNegative, "a radius can't be negative");
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCommon(t);
    t.Field("radius", &CapsuleCollider::radius, NotNegative, "a radius can't be negative")
        .Field("height", &CapsuleCollider::height, NotNegative, "a height can't be negative")
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::BoxCollider, BoxCollider)
GAME_REGISTER_TYPE_NAMED(platform::SphereCollider, SphereCollider)
GAME_REGISTER_TYPE_NAMED(platform::CapsuleCollider, CapsuleCollider)
