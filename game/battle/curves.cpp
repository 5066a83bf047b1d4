/*
 * Works out points on straight, quadratic and cubic curves, where `t` runs from 0 at the first
 * point to 1 at the last and is not clamped.
 */
#include <glm/vec3.hpp>

#include "game/battle/battle_operation.h"

namespace game {

using glm::vec3;

vec3 BattleOperation::LinearBezierCurve(const vec3& p0, const vec3& p1, float t) {
    return p0 + (p1 - p0) * t;
}

vec3 BattleOperation::QuadBezierCurve(const vec3& p0, const vec3& p1, const vec3& p2, float t) {
    const float u = 1 - t;
    return (p1 + p1) * (u * t) + u * u * p0 + t * t * p2;
}

vec3 BattleOperation::CubicBezierCurve(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3,
                                       float t) {
    const float u = 1 - t;
    return 3.0f * p1 * (u * u * t) + u * u * u * p0 + 3.0f * p2 * (t * t * u) + t * t * t * p3;
}

vec3 BattleOperation::BezierCurve(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t) {
    const vec3 c = 3.0f * (p1 - p0);
    const vec3 b = 3.0f * (p2 - p1) - c;
    const vec3 a = p3 - p0 - c - b;
    const vec3 point = a * (t * t * t) + b * (t * t) + c * t + p0;
    // Only x and y follow the curve; z stays at that of `p1` for every `t`, even at the two ends.
    return {point.x, point.y, p1.z};
}

}  // namespace game
