#include "engine/scene/renderer.h"

#include <glm/gtc/matrix_access.hpp>

namespace engine {

bool Renderer::SetProperty(std::string_view name, const Vec4& value) {
    return material_.SetFloat(name, value.x) ||
           material_.SetColor(name, {value.r, value.g, value.b, value.a});
}

std::optional<Drawing> Renderer::DescribeRigid(const View& view, std::shared_ptr<const Mesh> mesh,
                                               const Mat4& to_world) const {
    if (!mesh) return std::nullopt;
    std::vector<IndexRange> ranges = mesh->VisibleRanges(Frustum(view.to_clip * to_world));
    // Only a perspective view has an eye at a point, where the camera stands; a two-sided material shows the
    // triangles that face away too.
    const bool perspective = glm::row(view.to_clip, 3) != Vec4(0, 0, 0, 1);
    if (mesh->sorted_by_facing() && !material_.two_sided && perspective && !ranges.empty()) {
        const IndexRange facing = mesh->FacingRange(glm::inverse(to_world) * Vec4(view.position, 1));
        ranges = facing.count > 0 ? std::vector{facing} : std::vector<IndexRange>{};
    }
    if (ranges.empty()) return std::nullopt;
    const Vec3 centre = to_world * Vec4(mesh->bounds().centre(), 1);
    return Drawing{std::move(mesh), std::move(ranges), {to_world}, material_, centre};
}

}  // namespace engine
