#pragma once

// Space is left-handed: x right, y up, z forward. Angles are in degrees.

#include <glm/common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
/// Starts as the identity. `a * b` applies b in a's frame; `q * v` turns a vector.
using Quat = glm::quat;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

/// Tests the lower bound first, so unlike std::clamp it accepts `low > high`.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : value > high ? high : value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

/// `t` is clamped to 0..1.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * Clamp01(t);
}

inline float SquaredLength(const Vec3& v) { return glm::dot(v, v); }

/// Closer than 1e-5.
inline bool NearlyEqual(const Vec3& a, const Vec3& b) { return SquaredLength(a - b) < 1e-10f; }

/// The unit vector, or zero for a vector too short to have a direction.
Vec3 Normalized(const Vec3& v);

/// 0..180; 0 when either vector is zero.
float AngleBetween(const Vec3& a, const Vec3& b);

/// Ry * Rx * Rz. A positive x pitches down; y = 180 faces -z.
Quat Euler(const Vec3& degrees);

/// The inverse of Euler, each angle in 0..360 (z is 0 when looking straight up or down).
/// Accepts quaternions of any length.
Vec3 EulerAngles(const Quat& rotation);

Quat AngleAxis(float degrees, const Vec3& axis);

/// The shortest turn between two directions; the identity when either is zero.
Quat FromToRotation(const Vec3& from, const Vec3& to);

/// Turns z towards `forward`, keeping y as near to `up` as it can.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

Quat Inverse(const Quat& rotation);

/// Both blends clamp `t` to 0..1 and take the short way round.
Quat Nlerp(const Quat& from, const Quat& to, float t);
Quat Slerp(const Quat& from, const Quat& to, float t);

/// Scales, then turns, then moves.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
