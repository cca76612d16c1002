/*
 * Derives world poses by recursing up the parents and turns world writes back into local values.
 * No world value is cached, so each read walks the chain and cannot go stale. World setters end in
 * the local setters, which store the value and then notify observers here and down through the
 * children.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace platform {
namespace {
Vec3 Mul(const Vec3& a, const Vec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vec3 Div(const Vec3& a, const Vec3& b) {
    // An axis scaled to zero has no inverse; giving 0 keeps infinities and NaN out of local
    // positions.
    auto d = [](float p, float q) { return q == 0 ? 0.0f : p / q; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
const Transform* ParentOf(const Transform& t) {
    SceneObject* p = t.Object().Parent();
    return p != nullptr ? &p->GetTransform() : nullptr;
}
}  // namespace

Vec3 Transform::Position() const {
    const Transform* p = ParentOf(*this);
    if (p == nullptr) return localPosition_;
    return p->TransformPoint(localPosition_);
}

Quat Transform::Rotation() const {
    const Transform* p = ParentOf(*this);
    if (p == nullptr) return localRotation_;
    return p->Rotation() * localRotation_;
}

Vec3 Transform::LossyScale() const {
    const Transform* p = ParentOf(*this);
    if (p == nullptr) return localScale_;
    return Mul(p->LossyScale(), localScale_);
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = ParentOf(*this);
    // With a parent at (10, 0, 0), unrotated and scaled by 2, world (14, 0, 0) is stored as local
    // (2, 0, 0).
    SetLocalPosition(p == nullptr ? world : p->InverseTransformPoint(world));
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = ParentOf(*this);
    // World is parent * local, so the parent's inverse has to be multiplied on the left.
    SetLocalRotation(p == nullptr ? world : p->Rotation().Inverse() * world);
}

void Transform::AddObserver(TransformObserver* observer) {
    if (observer == nullptr) return;
    for (const Watch& w : observers_)
        if (w.observer == observer) return;
    observers_.push_back({observer, 0});
}

void Transform::RemoveObserver(TransformObserver* observer) {
    std::erase_if(observers_, [observer](const Watch& w) { return w.observer == observer; });
}

// Does nothing for an observer not yet added, and removing one forgets its mask, so call this
// after each AddObserver.
void Transform::SetObserverIgnores(TransformObserver* observer, unsigned what) {
    for (Watch& w : observers_)
        if (w.observer == observer) w.ignores = what;
}

void Transform::NotifyChanged(unsigned what) {
    // An observer is skipped only if it ignores every changed bit; otherwise it receives the full
    // set, ignored bits included.
    for (const Watch& w : observers_)
        if ((what & ~w.ignores) != 0) w.observer->OnTransformChanged(what);
    // Turning or scaling a parent also moves its children, so the position bit is added on the way
    // down: a rotation (2) reaches a child as 3.
    for (SceneObject* child : owner_->Children())
        child->GetTransform().NotifyChanged(what | kPositionChanged);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse order.
    return Position() + Rotation() * Mul(LossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Div(Rotation().Inverse() * (world - Position()), LossyScale());
}

void Transform::Translate(const Vec3& delta) {
    Translate(delta, this);
}

void Transform::Translate(const Vec3& delta, const Transform* relativeTo) {
    // Only the rotation is applied, so a scaled `relativeTo` does not stretch the distance.
    Vec3 worldDelta = relativeTo == nullptr ? delta : relativeTo->Rotation() * delta;
    SetPosition(Position() + worldDelta);
}

void Transform::Rotate(const Vec3& degrees) {
    SetLocalRotation(localRotation_ * Quat::FromEuler(degrees));
}

void Transform::RotateWorld(const Vec3& degrees) {
    Quat world = Rotation();
    // Multiplying on the left turns about the world's axes; Rotate multiplies on the right for the
    // object's own.
    SetRotation(Quat::FromEuler(degrees) * world);
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) {
    LookAt(target.Position(), worldUp);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - Position();
    // A point at the object's own position gives no direction, so the rotation stays and no
    // observer is told.
    if (dir.Length() < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

}  // namespace platform
