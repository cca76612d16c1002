#include "platform/physics/collider.h"

#include "platform/registry.h"

namespace platform {

template <class T>
void Collider::ReflectCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", &T::isTrigger).Field("center", &T::center);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCommon(t);
    t.Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCommon(t);
    t.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCommon(t);
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace platform

GAME_REGISTER_TYPE_NAMED(platform::BoxCollider, BoxCollider)
GAME_REGISTER_TYPE_NAMED(platform::SphereCollider, SphereCollider)
GAME_REGISTER_TYPE_NAMED(platform::CapsuleCollider, CapsuleCollider)
