/*
 * Finds where a ray meets a mesh's triangles by testing them one by one, without any tree or grid.
 * RaycastRenderer gathers the pose matrices of a shown renderer, RaycastMesh moves the vertices by
 * them and keeps the nearest hit, and Intersect tests a single triangle. The ray's direction is
 * not normalized on the way, so distances count in its lengths.
 */
#include "engine/scene/mesh_ray.h"

#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/mesh_renderer.h"

namespace engine {
namespace {

constexpr float kParallel = 1e-9f;

/// Möller and Trumbore: the distance and the barycentric weights of the second and third corners.
std::optional<Vec3> Intersect(const Ray& ray, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = b - a, ac = c - a;
    const Vec3 p = glm::cross(ray.direction, ac);
    const float determinant = glm::dot(ab, p);
    // A ray along the triangle's plane, or a triangle without area, leaves nothing to divide by.
    // Taking the absolute value lets through triangles seen from either side.
    if (std::abs(determinant) < kParallel) return std::nullopt;
    const float inverse = 1 / determinant;
    const Vec3 to_origin = ray.origin - a;
    const float u = glm::dot(to_origin, p) * inverse;
    if (u < 0 || u > 1) return std::nullopt;
    const Vec3 q = glm::cross(to_origin, ab);
    const float v = glm::dot(ray.direction, q) * inverse;
    // Past this sum the point lies beyond the edge from b to c, where the weight of a would be
    // negative.
    if (v < 0 || u + v > 1) return std::nullopt;
    const float distance = glm::dot(ac, q) * inverse;
    if (distance < 0) return std::nullopt;
    return Vec3(distance, u, v);
}

}  // namespace

Ray ScreenPointToRay(const Camera& camera, Vec2 pixel) {
    const Vec3 near = camera.ScreenToWorldPoint({pixel, camera.near_plane});
    const Vec3 far = camera.ScreenToWorldPoint({pixel, camera.near_plane + 1});
    return {near, far - near};
}

std::optional<MeshHit> RaycastMesh(const Mesh& mesh, std::span<const Mat4> poses, const Ray& ray) {
    // A mesh that let its vertices go fetches them back here and then keeps them, so only the
    // first ray pays for that.
    const auto& vertices = mesh.vertices();
    std::vector<Vec3> posed(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto pose = static_cast<std::size_t>(vertices[i].pose);
        // A pose past the end of the list falls back to the first matrix, so `poses` must hold at
        // least one.
        const Mat4& to_world = pose < poses.size() ? poses[pose] : poses[0];
        posed[i] = to_world * Vec4(vertices[i].position, 1);
    }
    std::optional<MeshHit> nearest;
    const auto& indices = mesh.indices();
    for (std::size_t corner = 0; corner + 2 < indices.size(); corner += 3) {
        const std::uint32_t ia = indices[corner], ib = indices[corner + 1], ic = indices[corner + 2];
        const auto hit = Intersect(ray, posed[ia], posed[ib], posed[ic]);
        // Of two triangles hit at the same distance, the earlier one stays.
        if (!hit || (nearest && hit->x >= nearest->distance)) continue;
        // The three weights add up to 1: with 0.25 for the second corner and 0.25 for the third,
        // the first has 0.5.
        const float w = 1 - hit->y - hit->z;
        nearest = MeshHit{hit->x, ray.origin + hit->x * ray.direction,
                          w * vertices[ia].uv + hit->y * vertices[ib].uv + hit->z * vertices[ic].uv,
                          static_cast<int>(corner / 3)};
    }
    return nearest;
}

std::optional<MeshHit> RaycastRenderer(const Renderer& renderer, const Ray& ray) {
    if (!renderer.enabled() || !renderer.object().active_in_hierarchy()) return std::nullopt;
    if (const auto* rigid = dynamic_cast<const MeshRenderer*>(&renderer)) {
        if (!rigid->mesh()) return std::nullopt;
        const Mat4 pose = renderer.object().local_to_world();
        return RaycastMesh(*rigid->mesh(), std::span(&pose, 1), ray);
    }
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
        const auto mesh = skinned->drawn_mesh();
        if (!mesh) return std::nullopt;
        // The renderer's own matrix comes first, so that bone n lands at n + 1, as Vertex::pose
        // counts. A missing bone takes that matrix too rather than being skipped, which would
        // shift the bones after it.
        std::vector<Mat4> poses{renderer.object().local_to_world()};
        for (const Ref<Object>& bone : skinned->bones())
            poses.push_back(bone ? bone->local_to_world() : poses[0]);
        return RaycastMesh(*mesh, poses, ray);
    }
    return std::nullopt;
}

}  // namespace engine
