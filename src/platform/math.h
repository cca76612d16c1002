#pragma once
// Small value types for positions, rotations and colours. Left-handed, y up, z forward:
// a yaw of +90 degrees turns forward (0,0,1) to (1,0,0); Euler angles apply z, then x, then y.

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Vec3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
    glm::vec3 Glm() const { return {x, y, z}; }

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    friend bool operator==(const Vec3&, const Vec3&) = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const;
    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(const Vec3& a, const Vec3& b);
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

/// A rotation. Components are stored as given: a quaternion built from raw numbers may be
/// of any length, and `Normalized()` is the caller's choice.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit Quat(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    glm::quat Glm() const { return glm::quat(w, x, y, z); }

    Quat operator*(const Quat& o) const { return Quat(Glm() * o.Glm()); }
    Vec3 operator*(const Vec3& v) const { return Vec3(Glm() * v.Glm()); }
    friend bool operator==(const Quat&, const Quat&) = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    Quat Normalized() const;
    Quat Inverse() const { return Quat(glm::inverse(Glm())); }

    static constexpr Quat Identity() { return {}; }
    /// Degrees; applied z first, then x, then y.
    static Quat FromEuler(const Vec3& degrees);
    /// Degrees in 0..360, the inverse of FromEuler.
    Vec3 ToEuler() const;
    static Quat AngleAxis(float degrees, const Vec3& axis);
    /// Forward axis along `forward`, up axis as close to `up` as it can be.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    /// Angle in degrees between two rotations.
    static float Angle(const Quat& a, const Quat& b);
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

/// True when every coordinate differs by at most `eps`.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f);
bool Near(const Quat& a, const Quat& b, float eps = 1e-4f);  // the same rotation, either sign

}  // namespace platform
