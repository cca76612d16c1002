#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

template <class T>
class TypeBuilder;
class PhysicsWorld;

namespace physics_detail {
struct BodyEntry;
}

/// Makes its object move under physics. A dynamic body falls under gravity (unless
/// `useGravity` is off), keeps its velocity and is stopped by solid colliders; its pose and
/// velocity are written back after every physics step. A kinematic body moves only where code
/// puts it and pushes dynamic bodies out of its way. The solid colliders on the body's own object
/// make up its shape; the centre of mass is the object's origin.
///
/// Settings take effect at the next physics step. A disabled body counts as none.
class RigidBody : public Component {
  public:
    /// As of the last physics step, or as last set.
    Vec3 Velocity() const { return velocity_; }
    /// Used from the next physics step on; ignored while kinematic.
    void SetVelocity(const Vec3& v) {
        velocity_ = v;
        velocityWritten_ = true;
    }
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }

    bool useGravity = true;
    float mass = 1.0f;
    /// Neither contacts nor gravity turn the body: a character stays upright.
    bool keepRotation = false;

    void OnEnabled() override;
    void OnDisabled() override;

    static void Reflect(TypeBuilder<RigidBody>& t);

  private:
    friend class PhysicsWorld;

    Vec3 velocity_;
    bool isKinematic_ = false;
    bool velocityWritten_ = false;
    physics_detail::BodyEntry* physicsEntry_ = nullptr;  // set while the physics knows it
};

}  // namespace platform
