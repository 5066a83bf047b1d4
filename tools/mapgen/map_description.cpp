/*
 * Reads a map's description from JSON and answers geometric questions about its fence, an octagon
 * made of a square with cut corners. Points stay in scene units with the map's corner at the
 * origin, so the fence methods shift by the map's centre. Required members are read with at(),
 * which throws when one is missing.
 */
#include "tools/mapgen/map_description.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <numbers>

namespace mapgen {
namespace {

constexpr glm::vec2 kCentre{kMapSize / 2};
constexpr float kSqrt2 = std::numbers::sqrt2_v<float>;

}  // namespace

glm::vec2 ReadPoint(const nlohmann::json& point) {
    return {point.at(0).get<float>(), point.at(1).get<float>()};
}

Circle Circle::Read(const nlohmann::json& circle) { return {ReadPoint(circle), circle.at(2).get<float>()}; }

// The rim counts as inside. With another circle's radius as the margin, this tells whether the two
// circles touch or overlap.
bool Circle::Contains(glm::vec2 point, float margin) const {
    return glm::distance(point, centre) <= radius + margin;
}

MapDescription MapDescription::Read(const nlohmann::json& file) {
    MapDescription map{.fence_radius = file.at("fence").at("radius"),
                       .fence_corner = file.at("fence").at("corner")};
    for (const auto& obstacle : file.at("obstacles")) {
        map.obstacles.push_back({Circle::Read(obstacle.at("circle")), obstacle.at("prop")});
    }
    for (const auto& thicket : file.at("thickets")) {
        auto& circles = map.thickets.emplace_back();
        for (const auto& circle : thicket) circles.push_back(Circle::Read(circle));
    }
    return map;
}

std::vector<glm::vec2> MapDescription::Fence(float margin) const {
    const float side = fence_radius + margin;
    // Moving all eight sides out by the margin lengthens each half side by margin * tan(22.5°),
    // which is sqrt(2) - 1. With radius 30, corner 10 and margin 2, side is 32 and end is 20.83;
    // the cut moves from x + y = 50 to 52.83, which is 2 units measured across it.
    const float end = fence_radius - fence_corner + margin * (kSqrt2 - 1);
    std::vector<glm::vec2> corners{{side, -end}, {side, end},   {end, side},   {-end, side},
                                   {-side, end}, {-side, -end}, {-end, -side}, {end, -side}};
    for (glm::vec2& corner : corners) corner += kCentre;
    return corners;
}

float MapDescription::BeyondFence(glm::vec2 point) const {
    const glm::vec2 offset = glm::abs(point - kCentre);
    // Taking absolute offsets folds the octagon into one quadrant, where the cut is the line x + y
    // = 2 * radius - corner. For radius 30 and corner 10, the offset (30, 30) is 0 beyond the
    // sides but (60 - 50) / sqrt(2) = 7.07 beyond the cut, and the larger value wins.
    const float beyond_corner = (offset.x + offset.y - (2 * fence_radius - fence_corner)) / kSqrt2;
    return std::max(std::max(offset.x, offset.y) - fence_radius, beyond_corner);
}

}  // namespace mapgen
