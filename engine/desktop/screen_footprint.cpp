#include "engine/desktop/screen_footprint.h"

#include <glm/common.hpp>

namespace engine::desktop {
namespace {

/// Nearer to the eye than this, in clip space, a corner may lie anywhere on screen once divided.
constexpr float kNearestDepth = 1e-4f;
/// A pixel is coloured when its centre lies inside a triangle; one more against rounding.
constexpr float kMargin = 1;
/// How much more than apart two runs of triangles may cost as one box, in pixels.
constexpr long kRunSlack = 16 * 16;

/// Joins boxes that lie close into runs, so that a drawing's footprint is a few boxes, not one per triangle.
class Runs {
public:
    explicit Runs(RedrawArea& area) : area_(area) {}
    ~Runs() { area_.Add(run_); }

    void Add(const PixelBox& box) {
        if (box.empty()) return;
        if (run_.empty() || JoiningCost(run_, box) <= kRunSlack) {
            run_ = run_.Union(box);
        } else {
            area_.Add(run_);
            run_ = box;
        }
    }

private:
    RedrawArea& area_;
    PixelBox run_;
};

/// The pixels that may show what lies within the boxes, posed by `to_clip`, in the viewport `whole`; the
/// whole viewport when some of it lies at or behind the eye.
void AddBoxes(std::span<const Bounds> boxes, const Mat4& to_clip, const PixelBox& whole, Runs& runs) {
    const Vec2 origin(whole.left, whole.bottom);
    const Vec2 size(whole.right - whole.left, whole.top - whole.bottom);
    const Vec2 least(whole.left, whole.bottom), most(whole.right, whole.top);
    for (const Bounds& box : boxes) {
        Vec2 low(INFINITY), high(-INFINITY);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 point(corner & 1 ? box.most.x : box.least.x, corner & 2 ? box.most.y : box.least.y,
                             corner & 4 ? box.most.z : box.least.z);
            const Vec4 clip = to_clip * Vec4(point, 1);
            if (clip.w < kNearestDepth) return runs.Add(whole);
            const Vec2 at = origin + (Vec2(clip) / clip.w * 0.5f + 0.5f) * size;
            low = glm::min(low, at), high = glm::max(high, at);
        }
        const glm::ivec2 from = glm::clamp(glm::floor(low - kMargin), least, most);
        const glm::ivec2 to = glm::clamp(glm::ceil(high + kMargin), least, most);
        runs.Add({from.x, from.y, to.x, to.y});
    }
}

}  // namespace

void AddFootprint(const Drawing& drawing, const CameraPicture& picture, RedrawArea& area) {
    const glm::ivec4& viewport = picture.area;
    const PixelBox whole{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
    const Mesh& mesh = *drawing.mesh;
    if (drawing.poses.empty()) return area.Add(whole);
    const bool skinned = !mesh.bones().empty();
    if (mesh.tiled() && !skinned) {
        // A large mesh is placed by its tiles' boxes: that spares a pass over every vertex, which the mesh
        // may have let go of.
        Runs runs(area);
        const Mat4 to_clip = picture.view.to_clip * drawing.poses[0];
        for (const IndexRange& range : drawing.ranges) AddBoxes(mesh.TileBounds(range), to_clip, whole, runs);
        return;
    }

    // Where each vertex lands, as the scene shader places it; nullopt for one at or behind the eye.
    std::vector<Mat4> to_clip;
    to_clip.reserve(drawing.poses.size());
    for (const Mat4& pose : drawing.poses) to_clip.push_back(picture.view.to_clip * pose);
    std::vector<std::optional<Vec2>> landed;
    landed.reserve(mesh.vertices().size());
    const Vec2 origin(viewport[0], viewport[1]);
    const Vec2 size(viewport[2], viewport[3]);
    for (const Vertex& vertex : mesh.vertices()) {
        const size_t pose = skinned ? static_cast<size_t>(vertex.pose) : 0;
        if (pose >= to_clip.size()) return area.Add(whole);
        const Vec4 clip = to_clip[pose] * Vec4(vertex.position, 1);
        if (clip.w < kNearestDepth) {
            landed.emplace_back();
            continue;
        }
        landed.emplace_back(origin + (Vec2(clip) / clip.w * 0.5f + 0.5f) * size);
    }

    Runs runs(area);
    const std::vector<std::uint32_t>& indices = mesh.indices();
    for (const IndexRange& range : drawing.ranges) {
        for (std::uint32_t i = range.first; i + 2 < range.first + range.count; i += 3) {
            Vec2 low(INFINITY), high(-INFINITY);
            bool behind = false;
            for (std::uint32_t corner = i; corner < i + 3; ++corner) {
                const std::optional<Vec2>& at = landed[indices[corner]];
                if (!at)
                    behind = true;
                else
                    low = glm::min(low, *at), high = glm::max(high, *at);
            }
            if (behind) return runs.Add(whole);
            const Vec2 least(whole.left, whole.bottom), most(whole.right, whole.top);
            const glm::ivec2 from = glm::clamp(glm::floor(low - kMargin), least, most);
            const glm::ivec2 to = glm::clamp(glm::ceil(high + kMargin), least, most);
            runs.Add({from.x, from.y, to.x, to.y});
        }
    }
}

}  // namespace engine::desktop
