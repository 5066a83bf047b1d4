#pragma once

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace mapgen {

/// The side of every map, in scene units.
inline constexpr float kMapSize = 80;
inline constexpr float kWorldUnitsPerSceneUnit = 10000;

/// From `[x, y]`.
glm::vec2 ReadPoint(const nlohmann::json& point);

struct Circle {
    glm::vec2 centre{};
    float radius = 0;

    /// From `[x, y, radius]`.
    static Circle Read(const nlohmann::json& circle);
    bool Contains(glm::vec2 point, float margin = 0) const;
};

/// Something round that blocks the way.
struct Obstacle : Circle {
    std::string prop;
};

/// What a map means to the simulation, in scene units. docs/world.md describes the file.
struct MapDescription {
    static MapDescription Read(const nlohmann::json& file);

    /// The fence: a square around the map's centre with its corners cut, counter-clockwise, moved out by
    /// `margin`.
    std::vector<glm::vec2> Fence(float margin = 0) const;
    /// How far outside the fence the point lies; negative inside.
    float BeyondFence(glm::vec2 point) const;

    float fence_radius = 0;  ///< From the centre to a side.
    float fence_corner = 0;  ///< What is cut off each end of a side.
    std::vector<Obstacle> obstacles;
    std::vector<std::vector<Circle>> thickets;  ///< Each is one grass patch.
};

}  // namespace mapgen
