#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

template <class T>
class TypeBuilder;

/// Makes an object move under physics: a velocity, gravity unless kinematic.
class RigidBody : public Component {
  public:
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v) { velocity_ = v; }
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }

    bool useGravity = true;
    float mass = 1.0f;

    static void Reflect(TypeBuilder<RigidBody>& t);

  private:
    Vec3 velocity_;
    bool isKinematic_ = false;
};

}  // namespace platform
