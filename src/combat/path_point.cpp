#include "combat/path_point.h"

#include "platform/registration.h"

void PathPoint::OnCreate() {
    _point = &Object();
}

platform::Vec3 PathPoint::PointPosition() const {
    // Asked before its creation hook, the point's own object is where it stands.
    const platform::SceneObject* point = _point.Get();
    return (point != nullptr ? *point : Object()).GetTransform().Position();
}

void PathPoint::Reflect(platform::TypeBuilder<PathPoint>& /*t*/) {}

GAME_REGISTER_TYPE(PathPoint)
