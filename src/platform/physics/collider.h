#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A collision volume on an object. A trigger reports contacts instead of blocking.
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center;  // in the object's own axes

    template <class T>
    static void ReflectCommon(TypeBuilder<T>& t);
};

class BoxCollider : public Collider {
  public:
    Vec3 size = Vec3::One();
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace platform
