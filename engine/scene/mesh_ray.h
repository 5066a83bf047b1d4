#pragma once

#include <optional>
#include <span>

#include "engine/core/math.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh.h"
#include "engine/scene/renderer.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  ///< Of any length above zero.
};

/// Where a ray first meets a mesh's triangles.
struct MeshHit {
    float distance = 0;  ///< Along the ray, in lengths of its direction.
    Vec3 point{0};
    /// The texture coordinate there, interpolated across the triangle.
    Vec2 uv{0};
    int triangle = 0;
};

/// Through a screen pixel (from the bottom left), from the camera's near plane onwards.
Ray ScreenPointToRay(const Camera& camera, Vec2 pixel);

/// The nearest hit of the ray on the mesh, whose vertices are posed by `poses` as Drawing::poses are. Both
/// faces of a triangle count.
std::optional<MeshHit> RaycastMesh(const Mesh& mesh, std::span<const Mat4> poses, const Ray& ray);

/// The nearest hit on what the renderer draws, posed as it is now; none for a renderer that is not a mesh or
/// not shown.
std::optional<MeshHit> RaycastRenderer(const Renderer& renderer, const Ray& ray);

}  // namespace engine
