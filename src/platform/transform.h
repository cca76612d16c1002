#pragma once

#include <cstddef>
#include <vector>

#include "platform/math.h"

namespace platform {

class SceneObject;

/// What a transform write changed, as seen from the object: a parent's write changes the
/// position of everything below it, and its rotation or scale too when the parent's changed.
enum TransformChange : unsigned {
    kPositionChanged = 1u << 0,
    kRotationChanged = 1u << 1,
    kScaleChanged = 1u << 2,
    kAnyChange = kPositionChanged | kRotationChanged | kScaleChanged,
};

/// Told after every write that may move an object in the world: to its own transform, to a
/// parent's, or a change of parent. Services that follow objects (the physics, a navigation
/// agent) use it to bring only moved objects up to date.
class TransformObserver {
  public:
    virtual ~TransformObserver() = default;
    /// `what` holds TransformChange bits. Must not write transforms, change the hierarchy or
    /// add or remove observers.
    virtual void OnTransformChanged(unsigned what) = 0;
};

/// Where an object is. Local values are stored; world values are derived through the
/// parents on every read (hierarchies here are shallow).
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        NotifyChanged(kPositionChanged);
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        NotifyChanged(kRotationChanged);
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        NotifyChanged(kScaleChanged);
    }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::FromEuler(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    /// Product of the scales up the chain (rotation shear is ignored).
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::FromEuler(degrees)); }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    /// Moves by `delta` taken in this transform's own axes.
    void Translate(const Vec3& delta);
    /// Moves by `delta` taken in `relativeTo`'s axes (its rotation only), or in world axes
    /// when `relativeTo` is null.
    void Translate(const Vec3& delta, const Transform* relativeTo);
    /// Rotates by Euler angles in degrees, about this transform's own axes.
    void Rotate(const Vec3& degrees);
    /// Rotates by Euler angles in degrees, about the world's axes.
    void RotateWorld(const Vec3& degrees);
    /// Turns the forward axis towards `target`'s position.
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3::Up());
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::Up());

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    SceneObject& Object() const { return *owner_; }

    /// Observers are told of writes to this transform and to every transform above it, in the
    /// order added. A service adds itself while it follows the object and removes itself
    /// before it stops (or before the observer goes); adding one twice adds it once.
    void AddObserver(TransformObserver* observer);
    void RemoveObserver(TransformObserver* observer);
    std::size_t ObserverCount() const { return observers_.size(); }
    /// TransformChange bits of this transform's own writes that `observer` has no use for, and
    /// is not told of (the physics has none for the turn of a ball).
    void SetObserverIgnores(TransformObserver* observer, unsigned what);
    /// Tells the observers of this transform and of every transform below it.
    void NotifyChanged(unsigned what = kAnyChange);

  private:
    SceneObject* owner_;
    struct Watch {
        TransformObserver* observer = nullptr;
        unsigned ignores = 0;
    };
    std::vector<Watch> observers_;  // keeps its room: re-adding does not allocate
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
};

}  // namespace platform
