#include "engine/desktop/redraw_area.h"

#include <algorithm>

namespace engine::desktop {
namespace {

/// What one more box costs, as a number of pixels drawn: a copy and a share of a draw call.
constexpr long kBoxCost = 32 * 32;

/// A box that is not empty, with its area: merging asks for the areas of the same boxes over and over.
struct SizedBox {
    explicit SizedBox(const PixelBox& box) : box(box), area(Area(box)) {}
    SizedBox Union(const SizedBox& other) const { return SizedBox(box.Union(other.box)); }

    PixelBox box;
    long area;
};

/// The pixels of the joint box of `a` and `b` that lie in neither.
long Waste(const SizedBox& a, const SizedBox& b) {
    const long width = std::max(a.box.right, b.box.right) - std::min(a.box.left, b.box.left);
    const long height = std::max(a.box.top, b.box.top) - std::min(a.box.bottom, b.box.bottom);
    const long shared_width =
        std::max(std::min(a.box.right, b.box.right) - std::max(a.box.left, b.box.left), 0);
    const long shared_height =
        std::max(std::min(a.box.top, b.box.top) - std::max(a.box.bottom, b.box.bottom), 0);
    return width * height - a.area - b.area + shared_width * shared_height;
}

/// Into `cut`, the parts of `boxes` that lie outside `hole`.
void CutAround(std::span<const PixelBox> boxes, const PixelBox& hole, std::vector<PixelBox>& cut) {
    cut.clear();
    for (const PixelBox& box : boxes) {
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
}

/// Joins the pair of boxes whose joint box wastes the fewest pixels, the first such pair in the boxes' order,
/// until no more than `most` are left; the joint box takes the place of the first of the two, and the last
/// box that of the second. Each pair's waste is worked out once and kept, with the cheapest partner of
/// each box among those after it, since a join changes only the two boxes' own: searching every pair again
/// after each join made the hall's fifty-odd boxes cost tens of thousands of comparisons a frame.
void JoinCheapest(std::vector<SizedBox>& boxes, size_t most) {
    const size_t count = boxes.size();
    if (count <= most) return;
    std::vector<long> wastes(count * count);
    const auto waste = [&](size_t i, size_t j) -> long& { return wastes[i * count + j]; };
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) waste(i, j) = waste(j, i) = Waste(boxes[i], boxes[j]);
    }
    // For each box but the last, the one after it that it joins most cheaply, the first of those on a tie.
    std::vector<size_t> partner(count);
    const auto find_partner = [&](size_t i) {
        partner[i] = i + 1;
        for (size_t j = i + 2; j < boxes.size(); ++j) {
            if (waste(i, j) < waste(i, partner[i])) partner[i] = j;
        }
    };
    for (size_t i = 0; i + 1 < count; ++i) find_partner(i);

    while (boxes.size() > most) {
        size_t first = 0;
        for (size_t i = 1; i + 1 < boxes.size(); ++i) {
            if (waste(i, partner[i]) < waste(first, partner[first])) first = i;
        }
        const size_t second = partner[first], last = boxes.size() - 1;
        boxes[first] = boxes[first].Union(boxes[second]);
        boxes[second] = boxes[last];
        boxes.pop_back();
        if (second < boxes.size()) {
            for (size_t k = 0; k < boxes.size(); ++k) waste(second, k) = waste(k, second) = waste(last, k);
        }
        for (size_t k = 0; k < boxes.size(); ++k) {
            if (k != first) waste(first, k) = waste(k, first) = Waste(boxes[first], boxes[k]);
        }
        for (size_t i = 0; i + 1 < boxes.size(); ++i) {
            const size_t was = partner[i];
            if (i == first || i == second || was == first || was == second || was == last) {
                find_partner(i);
                continue;
            }
            // Only the costs of joining the two changed boxes differ, and the box that left was not the
            // partner.
            for (const size_t changed : {first, second}) {
                if (changed > i && changed < boxes.size() &&
                    (waste(i, changed) < waste(i, partner[i]) ||
                     (waste(i, changed) == waste(i, partner[i]) && changed < partner[i])))
                    partner[i] = changed;
            }
        }
    }
}

}  // namespace

long Area(const PixelBox& box) {
    return box.empty() ? 0
                       : static_cast<long>(box.right - box.left) * static_cast<long>(box.top - box.bottom);
}

long Area(std::span<const PixelBox> boxes) {
    long pixels = 0;
    for (const PixelBox& box : boxes) pixels += Area(box);
    return pixels;
}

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
    std::vector<SizedBox> sized;
    sized.reserve(boxes_.size());
    for (const PixelBox& box : boxes_) sized.emplace_back(box);
    // Boxes that overlap are cut apart rather than joined for the pixels that they share: a body's many
    // small boxes overlap along its every edge, and the box round two of them takes in the room beside both.
    JoinWhileTheyMeet(sized, [](const SizedBox& a, const SizedBox& b) { return Waste(a, b) <= kBoxCost; });
    boxes_.clear();
    std::vector<PixelBox> left, cut;
    for (const SizedBox& box : sized) {
        left.assign(1, box.box);
        for (size_t before = 0; before < boxes_.size() && !left.empty(); ++before) {
            CutAround(left, boxes_[before], cut);
            std::swap(left, cut);
        }
        boxes_.insert(boxes_.end(), left.begin(), left.end());
    }
    sized.clear();
    for (const PixelBox& box : boxes_) sized.emplace_back(box);
    JoinCheapest(sized, std::max<size_t>(most, 1));
    boxes_.clear();
    for (const SizedBox& box : sized) boxes_.push_back(box.box);
}

void RedrawArea::Subtract(const PixelBox& hole) {
    std::vector<PixelBox> cut;
    CutAround(boxes_, hole, cut);
    boxes_ = std::move(cut);
}

}  // namespace engine::desktop
