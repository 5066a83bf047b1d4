#include "engine/desktop/screen_footprint.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/matrix.hpp>

namespace engine::desktop {
namespace {

/// Nearer to the eye than this, in clip space, a corner may lie anywhere on screen once divided.
constexpr float kNearestDepth = 1e-4f;
/// A pixel is coloured when its centre lies inside a triangle; one more against rounding.
constexpr float kMargin = 1;
/// How much more than apart two runs of triangles may cost as one box, in pixels.
constexpr long kRunSlack = 16 * 16;
/// Twice the area in pixels beyond which a triangle that faces away is surely culled: one thinner than that
/// may come out facing either way once the driver snaps its corners.
constexpr float kSurelyFacingAway = 1;

/// Joins boxes that lie close into runs, so that a drawing's footprint is a few boxes, not one per triangle.
class Runs {
public:
    explicit Runs(RedrawArea& area) : area_(area) {}
    ~Runs() { area_.Add(run_); }

    void Add(const PixelBox& box) {
        if (box.empty() || (run_.left <= box.left && run_.bottom <= box.bottom && box.right <= run_.right &&
                            box.top <= run_.top))
            return;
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

/// Where a point lands in the viewport `whole`, from where the view puts it, in front of the eye.
Vec2 Landing(const Vec4& clip, const PixelBox& whole) {
    const Vec2 origin(whole.left, whole.bottom);
    const Vec2 size(whole.right - whole.left, whole.top - whole.bottom);
    return origin + (Vec2(clip) / clip.w * 0.5f + 0.5f) * size;
}

/// The pixels of the viewport `whole` that something may colour which lands between `low` and `high`.
PixelBox PixelsAround(const Vec2& low, const Vec2& high, const PixelBox& whole) {
    const Vec2 least(whole.left, whole.bottom), most(whole.right, whole.top);
    const glm::ivec2 from = glm::clamp(glm::floor(low - kMargin), least, most);
    const glm::ivec2 to = glm::clamp(glm::ceil(high + kMargin), least, most);
    return {from.x, from.y, to.x, to.y};
}

/// Each of the drawing's poses, as the view then puts it.
std::vector<Mat4> PosesToClip(const Drawing& drawing, const CameraPicture& picture) {
    std::vector<Mat4> to_clip;
    to_clip.reserve(drawing.poses.size());
    for (const Mat4& pose : drawing.poses) to_clip.push_back(picture.view.to_clip * pose);
    return to_clip;
}

/// The pixels that may show what lies within the boxes, posed by `to_clip`, in the viewport `whole`; the
/// whole viewport when some of it lies at or behind the eye.
void AddBoxes(std::span<const Bounds> boxes, const Mat4& to_clip, const PixelBox& whole, Runs& runs) {
    for (const Bounds& box : boxes) {
        // The product of the matrix with each corner, from its columns scaled by the ends of each side once
        // for all eight, summed as the product sums them so that every corner lands exactly where it puts it.
        const Vec4 along_x[] = {to_clip[0] * box.least.x, to_clip[0] * box.most.x};
        const Vec4 along_y[] = {to_clip[1] * box.least.y, to_clip[1] * box.most.y};
        const Vec4 along_z[] = {to_clip[2] * box.least.z + to_clip[3], to_clip[2] * box.most.z + to_clip[3]};
        Vec2 low(INFINITY), high(-INFINITY);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec4 clip = along_x[corner & 1] + along_y[(corner >> 1) & 1] + along_z[corner >> 2];
            if (clip.w < kNearestDepth) return runs.Add(whole);
            const Vec2 at = Landing(clip, whole);
            low = glm::min(low, at), high = glm::max(high, at);
        }
        runs.Add(PixelsAround(low, high, whole));
    }
}

}  // namespace

void AddFootprint(const Drawing& drawing, const CameraPicture& picture, RedrawArea& area) {
    const glm::ivec4& viewport = picture.area;
    const PixelBox whole{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
    const Mesh& mesh = *drawing.mesh;
    if (drawing.poses.empty()) return area.Add(whole);
    if (const std::vector<Mesh::Piece>& pieces = mesh.pieces(); !pieces.empty()) {
        // A body is placed by the boxes of its pieces: the hall's role breathes in every frame, and placing
        // each of its thousands of small triangles costs more than the few more pixels that the pieces'
        // boxes take in cost to draw. The last piece lies on the last pose.
        if (pieces.back().pose >= drawing.poses.size()) return area.Add(whole);
        const std::vector<Mat4> to_clip = PosesToClip(drawing, picture);
        // Of a body drawn in parts, only the part's poses.
        const std::uint64_t drawn = mesh.PosesIn(drawing.ranges);
        Runs runs(area);
        for (const Mesh::Piece& piece : pieces) {
            if (drawn >> piece.pose & 1)
                AddBoxes(std::span(&piece.bounds, 1), to_clip[piece.pose], whole, runs);
        }
        return;
    }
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
    const std::vector<Mat4> to_clip = PosesToClip(drawing, picture);
    std::vector<std::optional<Vec2>> landed;
    landed.reserve(mesh.vertices().size());
    for (const Vertex& vertex : mesh.vertices()) {
        const size_t pose = skinned ? static_cast<size_t>(vertex.pose) : 0;
        if (pose >= to_clip.size()) return area.Add(whole);
        const Vec4 clip = to_clip[pose] * Vec4(vertex.position, 1);
        if (clip.w < kNearestDepth) {
            landed.emplace_back();
            continue;
        }
        landed.emplace_back(Landing(clip, whole));
    }

    // The renderer culls the triangles that face away unless the material shows both sides, and a
    // mirrored pose turns which way is front. Those colour nothing.
    const bool culled = !drawing.material.two_sided;
    const float away = glm::determinant(drawing.poses[0]) < 0 ? -1.0f : 1.0f;
    Runs runs(area);
    const std::vector<std::uint32_t>& indices = mesh.indices();
    for (const IndexRange& range : drawing.ranges) {
        for (std::uint32_t i = range.first; i + 2 < range.first + range.count; i += 3) {
            const std::optional<Vec2>&a = landed[indices[i]], &b = landed[indices[i + 1]],
                  &c = landed[indices[i + 2]];
            if (!a || !b || !c) return runs.Add(whole);
            // Corners listed clockwise from the front turn anticlockwise on screen when seen from behind.
            const Vec2 ab = *b - *a, ac = *c - *a;
            if (culled && away * (ab.x * ac.y - ab.y * ac.x) > kSurelyFacingAway) continue;
            runs.Add(PixelsAround(glm::min(glm::min(*a, *b), *c), glm::max(glm::max(*a, *b), *c), whole));
        }
    }
}

}  // namespace engine::desktop
