#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {

class Collider;
class PhysicsWorld;

namespace physics_detail {
struct ColliderEntry;
}

/// A collider value that tells the physics when it is written, so that a change made while the
/// collider is enabled (`collider->isTrigger = true`) reaches the simulation by the next
/// physics step or query. Reads as the plain value; bound to its collider, so not copyable.
template <class T>
class ColliderSetting {
  public:
    ColliderSetting(Collider& owner, T value) : owner_(&owner), value_(value) {}
    ColliderSetting(const ColliderSetting&) = delete;
    ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
    ColliderSetting& operator=(const T& value);

    operator const T&() const { return value_; }
    const T& Get() const { return value_; }

  private:
    Collider* owner_;
    T value_;
};

/// The collision volume of a collider in its object's own axes, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size = Vec3::One();  // box
    float radius = 0.5f;      // sphere, capsule
    float height = 2.0f;      // capsule, end to end
    int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
};

/// A collision volume on an object. A solid one blocks rigid bodies; a trigger reports contacts
/// instead (see PhysicsWorld). While enabled on an active object it is known to the physics,
/// when one is installed; it leaves it when disabled, deactivated or destroyed.
class Collider : public Component {
  public:
    ColliderSetting<bool> isTrigger{*this, false};
    ColliderSetting<Vec3> center{*this, Vec3::Zero()};  // in the object's own axes

    virtual ColliderShape Shape() const = 0;

    void OnEnabled() override;
    void OnDisabled() override;

    template <class T>
    static void ReflectCommon(TypeBuilder<T>& t);

  private:
    template <class T>
    friend class ColliderSetting;
    friend class PhysicsWorld;

    void SettingChanged();

    physics_detail::ColliderEntry* physicsEntry_ = nullptr;  // set while the physics knows it
};

template <class T>
ColliderSetting<T>& ColliderSetting<T>::operator=(const T& value) {
    if (value_ == value) return *this;
    value_ = value;
    owner_->SettingChanged();
    return *this;
}

class BoxCollider : public Collider {
  public:
    ColliderSetting<Vec3> size{*this, Vec3::One()};
    ColliderShape Shape() const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  public:
    ColliderSetting<float> radius{*this, 0.5f};
    ColliderShape Shape() const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

/// A capsule: `height` measured end to end along its axis, caps included.
class CapsuleCollider : public Collider {
  public:
    ColliderSetting<float> radius{*this, 0.5f};
    ColliderSetting<float> height{*this, 2.0f};
    ColliderSetting<int> direction{*this, 1};  // 0 x, 1 y, 2 z
    ColliderShape Shape() const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace platform

namespace platform {

/// A type that needs "a collider" gets a unit box (1 x 1 x 1 about the object's origin), the
/// collider a designer adds first; the scene data can list another shape instead.
template <>
struct CompanionDefault<Collider> {
    using type = BoxCollider;
};

}  // namespace platform
