#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"

/// Marks one point of a patrol path.
class PathPoint : public platform::Component {
  public:
    /// Where the point's object is now, so a moving point is followed where it is.
    platform::Vec3 PointPosition() const;

    void OnCreate() override;

    static void Reflect(platform::TypeBuilder<PathPoint>& t);

  private:
    platform::Ref<platform::SceneObject> _point;
};
