#include "engine/scene/packed_vertex.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kNormalSteps = 32767;
constexpr float kUnitSteps = 255;

/// As std::lround, halves away from zero, for the small numbers here, without the library call: that took
/// half of packing the vertices that particle systems hand over afresh every frame.
int Round(float value) {
    if (std::isnan(value)) return 0;
    const int whole = static_cast<int>(value);
    // Exact, as both lie within one of each other.
    const float rest = value - static_cast<float>(whole);
    return whole + (rest >= 0.5f) - (rest <= -0.5f);
}

std::uint8_t Unit(float value) {
    return static_cast<std::uint8_t>(Round(std::clamp(value, 0.0f, 1.0f) * kUnitSteps));
}

float FromUnit(std::uint8_t steps) { return static_cast<float>(steps) / kUnitSteps; }

}  // namespace

PackedVertex PackedVertex::Pack(const Vertex& vertex) {
    // Only the normal's direction is lit, so one longer than a step holds it shortened to fit.
    const Vec3 longest = glm::abs(vertex.normal);
    const Vec3 normal = vertex.normal / std::max({longest.x, longest.y, longest.z, 1.0f});
    PackedVertex packed{
        .position = vertex.position,
        .normal = {},
        .pose = static_cast<std::uint8_t>(vertex.pose),
        .glow = Unit(vertex.glow),
        .color = {Unit(vertex.color.r), Unit(vertex.color.g), Unit(vertex.color.b), Unit(vertex.color.a)},
        .uv = vertex.uv};
    for (int axis = 0; axis < 3; ++axis)
        packed.normal[axis] = static_cast<std::int16_t>(Round(normal[axis] * kNormalSteps));
    return packed;
}

Vertex PackedVertex::Unpack() const {
    return {.position = position,
            .normal = Vec3(normal[0], normal[1], normal[2]) / kNormalSteps,
            .color = {FromUnit(color[0]), FromUnit(color[1]), FromUnit(color[2]), FromUnit(color[3])},
            .glow = FromUnit(glow),
            .pose = pose,
            .uv = uv};
}

}  // namespace engine
