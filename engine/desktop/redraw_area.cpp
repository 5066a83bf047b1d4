#include "engine/desktop/redraw_area.h"

#include <algorithm>
#include <limits>

namespace engine::desktop {
namespace {

/// What one more box costs, as a number of pixels drawn: a copy and a share of a draw call.
constexpr long kBoxCost = 32 * 32;

long Area(const PixelBox& box) {
    return static_cast<long>(box.right - box.left) * static_cast<long>(box.top - box.bottom);
}

/// The pixels of the joint box of `a` and `b` that lie in neither.
long Waste(const PixelBox& a, const PixelBox& b) {
    const PixelBox shared = a.Intersection(b);
    return Area(a.Union(b)) - Area(a) - Area(b) + (shared.empty() ? 0 : Area(shared));
}

}  // namespace

long JoiningCost(const PixelBox& a, const PixelBox& b) { return Area(a.Union(b)) - Area(a) - Area(b); }

void RedrawArea::Add(const PixelBox& box) {
    if (!box.empty()) boxes_.push_back(box);
}

PixelBox RedrawArea::bounds() const {
    PixelBox all;
    for (const PixelBox& box : boxes_) all = all.Union(box);
    return all;
}

void RedrawArea::Merge(size_t most) {
    // Boxes that overlap are cut apart rather than joined for the pixels that they share: a body's many
    // small boxes overlap along its every edge, and the box round two of them takes in the room beside both.
    JoinWhileTheyMeet(boxes_, [](const PixelBox& a, const PixelBox& b) { return Waste(a, b) <= kBoxCost; });
    std::vector<PixelBox> apart;
    for (const PixelBox& box : boxes_) {
        RedrawArea left(box);
        for (const PixelBox& before : apart) left.Subtract(before);
        apart.insert(apart.end(), left.boxes_.begin(), left.boxes_.end());
    }
    boxes_ = std::move(apart);
    while (boxes_.size() > std::max<size_t>(most, 1)) {
        long cheapest = std::numeric_limits<long>::max();
        size_t first = 0, second = 1;
        for (size_t i = 0; i < boxes_.size(); ++i) {
            for (size_t j = i + 1; j < boxes_.size(); ++j) {
                const long cost = Waste(boxes_[i], boxes_[j]);
                if (cost < cheapest) cheapest = cost, first = i, second = j;
            }
        }
        boxes_[first] = boxes_[first].Union(boxes_[second]);
        boxes_[second] = boxes_.back();
        boxes_.pop_back();
    }
}

void RedrawArea::Subtract(const PixelBox& hole) {
    std::vector<PixelBox> cut;
    for (const PixelBox& box : boxes_) {
        const PixelBox shared = box.Intersection(hole);
        if (shared.empty()) {
            cut.push_back(box);
            continue;
        }
        // Full width below and above the hole, then the two sides beside it.
        for (const PixelBox& part : {PixelBox{box.left, box.bottom, box.right, shared.bottom},
                                     PixelBox{box.left, shared.top, box.right, box.top},
                                     PixelBox{box.left, shared.bottom, shared.left, shared.top},
                                     PixelBox{shared.right, shared.bottom, box.right, shared.top}}) {
            if (!part.empty()) cut.push_back(part);
        }
    }
    boxes_ = std::move(cut);
}

}  // namespace engine::desktop
