/*
 * Records where the object has been as timed marks and builds them into a ribbon of triangles
 * turned towards the viewer. OnLateUpdate adds and expires the marks, and Describe reads them anew
 * for each view.
 */
#include "engine/scene/trail_renderer.h"

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

void TrailRenderer::Load(const Data& data) {
    data.Read("life", life_);
    // Describe divides each mark's age by life_.
    if (life_ <= 0) data["life"].Fail("must be above 0");
    data.Read("width", width_);
    colors_.Read(data["colors"]);
    sizes_.Read(data["sizes"]);
    material().Read(data["material"]);
}

void TrailRenderer::OnLateUpdate() {
    const Vec3 position = object().position();
    // An object at rest adds no marks, so its ribbon is gone once the newest one has expired.
    if (marks_.empty() || !NearlyEqual(marks_.front().position, position))
        marks_.push_front({position, Time::now()});
    // One expired mark stays, for the ribbon to taper towards.
    while (marks_.size() > 1 && Time::now() - marks_[marks_.size() - 2].time >= life_) marks_.pop_back();
}

std::optional<Drawing> TrailRenderer::Describe(const View& view) const {
    if (marks_.size() < 2) return std::nullopt;
    const float half_width = width_ * object().world_scale().x / 2;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < marks_.size(); ++i) {
        const Vec3 position = marks_[i].position;
        const float progress = static_cast<float>(Time::now() - marks_[i].time) / life_;
        const Vec3 along = marks_[i - (i > 0)].position - marks_[i + (i + 1 < marks_.size())].position;
        // Square to both the path and the line to the eye. With width 0.2, scale 1 and the default
        // sizes, the ribbon is 0.1 wide at a mark halfway through its life.
        const Vec3 side =
            Normalized(glm::cross(along, view.position - position)) * half_width * sizes_.At(progress);
        for (const Vec3& edge : {position - side, position + side})
            vertices.push_back({edge, kUp, colors_.At(progress)});
        if (i > 0) indices.insert(indices.end(), {2 * i - 2, 2 * i - 1, 2 * i, 2 * i - 1, 2 * i + 1, 2 * i});
    }
    return DescribeRigid(view, std::make_shared<const Mesh>(std::move(vertices), std::move(indices)));
}

}  // namespace engine
