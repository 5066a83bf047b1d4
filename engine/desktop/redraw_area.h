#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/image.h"

namespace engine::desktop {

/// The pixels of a frame to draw again, as a few boxes. Many small boxes cost more in calls than they save
/// in pixels, so near ones are drawn as one: what moves in the hall is a role and a hundred snowflakes
/// spread over the whole screen.
class RedrawArea {
public:
    RedrawArea() = default;
    explicit RedrawArea(const PixelBox& box) { Add(box); }

    /// Empty boxes are left out.
    void Add(const PixelBox& box);
    /// Joins boxes whose joint box takes in few pixels beyond theirs, cuts those that still overlap apart,
    /// then joins the cheapest pairs until no more than `most` are left. Every pixel that was inside stays
    /// inside.
    void Merge(size_t most);
    /// Leaves out the pixels of `hole`: each box that overlaps it is cut into the parts around it.
    void Subtract(const PixelBox& hole);

    const std::vector<PixelBox>& boxes() const { return boxes_; }
    bool empty() const { return boxes_.empty(); }
    /// The box around all of them.
    PixelBox bounds() const;

private:
    std::vector<PixelBox> boxes_;
};

/// How many pixels the box holds: none when it is empty.
long Area(const PixelBox& box);
/// How many pixels the boxes hold, those that they share once for each.
long Area(std::span<const PixelBox> boxes);

/// What drawing the joint box of `a` and `b` costs beyond drawing the two apart, in pixels. Below 0 where
/// they overlap.
long JoiningCost(const PixelBox& a, const PixelBox& b);

/// Puts every two `boxes` that `meet` into their joint box, until no two meet: a joint box may meet one that
/// was passed over. What is left is in no particular order.
template <class Box, class Meet>
void JoinWhileTheyMeet(std::vector<Box>& boxes, Meet meet) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                if (!meet(boxes[i], boxes[j])) {
                    ++j;
                    continue;
                }
                boxes[i] = boxes[i].Union(boxes[j]);
                boxes[j] = boxes.back();
                boxes.pop_back();
                joined = true;
            }
        }
    }
}

}  // namespace engine::desktop
