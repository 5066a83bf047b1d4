#include "engine/desktop/standing_poses.h"

#include <algorithm>

namespace engine::desktop {
namespace {

/// Adds the range after the last one, joining the two where they meet.
void Append(std::vector<IndexRange>& ranges, const IndexRange& range) {
    if (!ranges.empty() && ranges.back().first + ranges.back().count == range.first) {
        ranges.back().count += range.count;
    } else {
        ranges.push_back(range);
    }
}

}  // namespace

void StandingPoses::Split(CameraPicture& picture) {
    const bool as_last = last_ && SameSetting(last_->setting, picture);
    const Seen* seen = nullptr;
    if (as_last) {
        seen = &*last_;
    } else if (other_ && SameSetting(other_->setting, picture)) {
        seen = &*other_;
    }
    std::vector<Body> bodies;
    std::vector<Drawing> drawings;
    drawings.reserve(picture.drawings.size());
    std::vector<std::uint64_t> revisions;
    revisions.reserve(picture.revisions.size());
    for (size_t i = 0; i < picture.drawings.size(); ++i) {
        Drawing& drawing = picture.drawings[i];
        const std::vector<Mesh::PoseRun>& runs = drawing.mesh->pose_runs();
        const bool whole = drawing.ranges.size() == 1 && drawing.ranges.front().first == 0 &&
                           drawing.ranges.front().count == drawing.mesh->whole().count;
        // Only what hides by depth alone may be drawn in another order; a texture may change under it.
        const Material& material = drawing.material;
        if (runs.size() < 2 || !whole || material.texture || material.IsSeeThrough() ||
            !material.depth_test) {
            drawings.push_back(std::move(drawing));
            revisions.push_back(picture.revisions[i]);
            continue;
        }
        // The same mesh may carry several bodies, which keep their order from picture to picture.
        const auto earlier = std::ranges::count(bodies, drawing.mesh, &Body::mesh);
        const Body* before = nullptr;
        if (seen) {
            long found = 0;
            for (const Body& body : seen->bodies) {
                if (body.mesh == drawing.mesh && found++ == earlier) {
                    before = &body;
                    break;
                }
            }
        }
        if (before && before->poses.size() != drawing.poses.size()) before = nullptr;
        // A body that stands still for a frame stays parted as it was, so that neither part is new.
        std::uint64_t moving = 0;
        for (const Mesh::PoseRun& run : runs) {
            if (before && drawing.poses[run.pose] != before->poses[run.pose])
                moving |= std::uint64_t{1} << run.pose;
        }
        if (before && moving == 0) moving = before->moving;
        bodies.push_back({drawing.mesh, drawing.poses, moving});
        std::vector<IndexRange> stood, moved;
        for (const Mesh::PoseRun& run : runs) Append(moving >> run.pose & 1 ? moved : stood, run.range);
        if (!before || stood.empty() || moved.empty()) {
            drawings.push_back(std::move(drawing));
            revisions.push_back(picture.revisions[i]);
            continue;
        }
        // The part that stood holds none of the others' poses, which would make it differ when they move.
        Drawing standing = drawing;
        standing.ranges = std::move(stood);
        const std::uint64_t kept = drawing.mesh->PosesIn(standing.ranges);
        for (size_t pose = 0; pose < standing.poses.size(); ++pose) {
            if (!(kept >> pose & 1)) standing.poses[pose] = Mat4(1);
        }
        drawing.ranges = std::move(moved);
        drawings.push_back(std::move(standing));
        drawings.push_back(std::move(drawing));
        revisions.insert(revisions.end(), 2, picture.revisions[i]);
    }
    picture.drawings.clear();
    picture.revisions.clear();
    if (last_ && !as_last) other_ = std::move(last_);
    last_.emplace(Seen{picture, std::move(bodies)});
    picture.drawings = std::move(drawings);
    picture.revisions = std::move(revisions);
}

}  // namespace engine::desktop
