#include "tools/mapgen/mission_files.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/mapgen/triangulation.h"

namespace mapgen {
namespace {

constexpr float kGrassCell = 0.5f;
constexpr int kGrassCells = static_cast<int>(kMapSize / kGrassCell);
/// The grid's value for the first patch; anything lower is open ground.
constexpr int kFirstPatch = 2;

/// Units keep this far from what blocks them, so that their bodies stay out of it.
constexpr float kBodyMargin = 0.4f;
/// Projectiles clear the fence and burst at the edge of the forest.
constexpr float kForestMargin = 2;
/// Obstacles narrow upwards: this share of the radius is left at a snowball's height.
constexpr float kShareAtThrowHeight = 0.8f;

game::Vector2i ToWorld(glm::vec2 point) {
    return {std::lround(point.x * kWorldUnitsPerSceneUnit), std::lround(point.y * kWorldUnitsPerSceneUnit)};
}

Outline FenceOutline(const MapDescription& map, float margin) {
    Outline outline;
    for (const glm::vec2& corner : map.Fence(margin)) outline.push_back(ToWorld(corner));
    return outline;
}

/// Twelve corners from a table, not from the maths library: every peer must generate the same mesh.
Outline RoundOutline(glm::vec2 centre, float radius) {
    Outline outline;
    std::array<glm::vec2, 3> quarter{{{1, 0}, {0.866f, 0.5f}, {0.5f, 0.866f}}};
    for (int turn = 0; turn < 4; ++turn) {
        for (glm::vec2& direction : quarter) {
            outline.push_back(ToWorld(centre + direction * radius));
            direction = {-direction.y, direction.x};
        }
    }
    return outline;
}

std::string MeshText(const Outline& outer, const std::vector<Outline>& holes) {
    const Triangulation mesh = Triangulate(outer, holes);
    nlohmann::json file{{"p", mesh.triangles}};
    for (const game::Vector2i vertex : mesh.vertices) file["v"].push_back({vertex.x, vertex.y});
    return file.dump() + '\n';
}

int GrassValue(const MapDescription& map, glm::vec2 point) {
    for (int patch = 0; patch < std::ssize(map.thickets); ++patch) {
        for (const Circle& circle : map.thickets[patch]) {
            if (circle.Contains(point)) return kFirstPatch + patch;
        }
    }
    return 0;
}

}  // namespace

std::string GrassGrid(const MapDescription& map) {
    std::string text;
    for (int row = kGrassCells - 1; row >= 0; --row) {
        for (int column = 0; column < kGrassCells; ++column) {
            text += std::to_string(GrassValue(map, (glm::vec2(column, row) + 0.5f) * kGrassCell));
            text += column + 1 < kGrassCells ? '\t' : '\n';
        }
    }
    return text;
}

std::string UnitMesh(const MapDescription& map) {
    std::vector<Outline> holes;
    for (const Obstacle& obstacle : map.obstacles) {
        holes.push_back(RoundOutline(obstacle.centre, obstacle.radius + kBodyMargin));
    }
    return MeshText(FenceOutline(map, -kBodyMargin), holes);
}

std::string EffectMesh(const MapDescription& map) {
    std::vector<Outline> holes;
    for (const Obstacle& obstacle : map.obstacles) {
        holes.push_back(RoundOutline(obstacle.centre, obstacle.radius * kShareAtThrowHeight));
    }
    return MeshText(FenceOutline(map, kForestMargin), holes);
}

}  // namespace mapgen
