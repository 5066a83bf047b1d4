/*
 * Builds the vector, rotation and matrix helpers on glm, turning degrees into radians on the way
 * in and back on the way out. Normalized gives zero for a vector without a direction, and the
 * rotation builders test for that zero.
 */
#include "engine/core/math.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float kShortestDirection = 1e-5f;

/// Rounding noise just below zero stays there instead of reading as 360.
float WrapDegrees(double radians) {
    // So -0.001 stays -0.001, while -90 becomes 270.
    constexpr float kNoise = -0.0057f;
    const auto degrees = static_cast<float>(radians * kRadToDeg);
    return degrees < kNoise ? degrees + 360 : degrees;
}

}  // namespace

Vec3 Normalized(const Vec3& v) {
    const float length = glm::length(v);
    return length > kShortestDirection ? v / length : Vec3();
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    const float lengths = std::sqrt(SquaredLength(a) * SquaredLength(b));
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    return std::acos(Clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

Quat Euler(const Vec3& degrees) {
    const Vec3 radians = degrees * kDegToRad;
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) *
           glm::angleAxis(radians.z, kForward);
}

Vec3 EulerAngles(const Quat& rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double sin_pitch = -m[2][1];
    constexpr double kPole = 1 - 1e-9;
    // At the poles yaw and roll turn about the same axis, so yaw takes both: Euler(90, 30, 10)
    // reads back as (90, 20, 0).
    if (std::abs(sin_pitch) > kPole)
        return {sin_pitch > 0 ? 90 : 270, WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0};
    return {WrapDegrees(std::asin(sin_pitch)), WrapDegrees(std::atan2(m[2][0], m[2][2])),
            WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 unit = Normalized(axis);
    return unit == Vec3() ? Quat() : glm::angleAxis(degrees * kDegToRad, unit);
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    if (a == Vec3() || b == Vec3()) return {};
    const float cosine = glm::dot(a, b);
    // Opposite directions leave the formula below with almost no length. Any perpendicular axis
    // serves for the half turn; kUp steps in when `a` lies near x.
    if (cosine < -1 + 1e-6f) return AngleAxis(180, glm::cross(a, std::abs(a.x) < 0.9f ? kRight : kUp));
    // Normalizing halves the angle: at 90 degrees w and the axis part both have length 1, giving
    // 0.707, the cosine of 45.
    return glm::normalize(Quat(1 + cosine, glm::cross(a, b)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = Normalized(forward);
    const Vec3 x = Normalized(glm::cross(up, z));
    // `forward` is parallel to `up`, or one of them is too short.
    if (x == Vec3()) return FromToRotation(kForward, z);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

// The conjugate is the inverse only at unit length.
Quat Inverse(const Quat& rotation) { return glm::conjugate(rotation); }

Quat Nlerp(const Quat& from, const Quat& to, float t) {
    t = Clamp01(t);
    // q and -q are the same turn; the sign picks the shorter way.
    return glm::normalize(from * (1 - t) + (glm::dot(from, to) < 0 ? -to : to) * t);
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    return {Vec4(turn[0] * scale.x, 0), Vec4(turn[1] * scale.y, 0), Vec4(turn[2] * scale.z, 0),
            Vec4(position, 1)};
}

}  // namespace engine
