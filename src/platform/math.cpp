/*
 * Does the vector and rotation work behind the header's value types, with degrees at the interface
 * and radians inside. Rotations are built and taken apart through glm quaternions and 3x3
 * matrices. The Normalized functions turn near-zero input into Zero or Identity, and the builders
 * that take a direction test for that exact Zero.
 */
#include "platform/math.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace platform {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;  // keep -0.00001 from printing as 359.99999
    return d;
}
}  // namespace

Vec3 Vec3::Normalized() const {
    float len = Length();
    if (len < 1e-12f) return Zero();
    return *this / len;
}

Vec3 Vec3::Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Quat Quat::Normalized() const {
    float len = Length();
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::FromEuler(const Vec3& degrees) {
    glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
    return Quat(qy * qx * qz);
}

Vec3 Quat::ToEuler() const {
    glm::mat3 m = glm::mat3_cast(Normalized().Glm());
    // glm is column-major: m[col][row].
    auto at = [&](int row, int col) { return m[col][row]; };
    // The matrix of y * x * z holds -sin(x) at row 1, column 2. Rounding can push it just past 1,
    // where asin gives NaN, hence the clamp.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::abs(sx) < 0.99999f) {
        ey = std::atan2(at(0, 2), at(2, 2));
        ez = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same line and only their combination
        // is left, so z is set to 0 and y takes it all: (90, 30, 10) comes back as (90, 20, 0).
        ey = std::atan2(-at(2, 0), at(0, 0));
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    if (n == Vec3::Zero()) return Identity();
    return Quat(glm::angleAxis(degrees * kDegToRad, n.Glm()));
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r == Vec3::Zero()) {
        // Looking straight along the up hint: any right axis will do, keep it stable.
        r = Vec3::Cross(Vec3::Forward(), f).Normalized();
        if (r == Vec3::Zero()) r = Vec3::Right();
    }
    Vec3 u = Vec3::Cross(f, r);
    glm::mat3 m(r.Glm(), u.Glm(), f.Glm());  // columns
    return Quat(glm::quat_cast(m)).Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, so the sign is dropped. The dot product
    // is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees.
    float d = std::abs(a.Normalized().x * b.Normalized().x + a.Normalized().y * b.Normalized().y +
                       a.Normalized().z * b.Normalized().z + a.Normalized().w * b.Normalized().w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

bool Near(const Vec3& a, const Vec3& b, float eps) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}

bool Near(const Quat& a, const Quat& b, float eps) {
    auto same = [eps](const Quat& p, const Quat& q) {
        return std::abs(p.x - q.x) <= eps && std::abs(p.y - q.y) <= eps &&
               std::abs(p.z - q.z) <= eps && std::abs(p.w - q.w) <= eps;
    };
    return same(a, b) || same(a, Quat(-b.x, -b.y, -b.z, -b.w));
}

}  // namespace platform
