/*
 * Checks that DisjointBoxes cuts overlapping boxes into pieces that cover the same pixels exactly
 * once. Each case is compared pixel by pixel with its input, and where the answer is plain the
 * number of pieces is checked as well. Empty boxes go in but none may come out.
 */
#include "engine/desktop/disjoint_boxes.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace engine::desktop {
namespace {

bool Holds(const PixelBox& box, int x, int y) {
    // Right and top are excluded, so boxes that meet at x = 10 share no pixel.
    return box.left <= x && x < box.right && box.bottom <= y && y < box.top;
}

TEST(DisjointBoxes, CoverEveryPixelOfTheBoxesOnceAndNoOther) {
    struct Case {
        std::string_view what;
        std::vector<PixelBox> boxes;
        size_t pieces;  ///< How many come out, where that is plain.
    };
    std::vector<PixelBox> scattered;
    // Box 3, for example, spans 21 to 29 across and 19 to 26 up. No edge passes 100, so the scan
    // below sees them all.
    for (int i = 0; i < 40; ++i)
        scattered.push_back({i * 37 % 90, i * 53 % 70, i * 37 % 90 + 5 + i % 7, i * 53 % 70 + 4 + i % 5});
    const Case cases[] = {
        {"one", {{2, 3, 10, 8}}, 1},
        {"the same twice", {{2, 3, 10, 8}, {2, 3, 10, 8}}, 1},
        {"one inside another", {{0, 0, 20, 20}, {5, 5, 10, 10}}, 1},
        {"crossing", {{0, 8, 30, 12}, {13, 0, 17, 30}}, 3},
        {"corners overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 3},
        {"side by side, one taller", {{0, 0, 10, 10}, {10, 0, 20, 20}}, 2},
        {"one on another, as wide", {{0, 0, 10, 10}, {0, 10, 10, 20}}, 1},
        {"apart, with empty ones", {{0, 0, 4, 4}, {8, 8, 8, 20}, {}, {30, 0, 34, 4}}, 2},
        {"snow", scattered, 0},
    };
    for (const Case& each : cases) {
        const std::vector<PixelBox> cut = DisjointBoxes(each.boxes);
        // Zero leaves the number of pieces unchecked.
        if (each.pieces > 0) {
            EXPECT_EQ(cut.size(), each.pieces) << each.what;
        }
        EXPECT_TRUE(std::ranges::none_of(cut, &PixelBox::empty)) << each.what;
        for (int y = -1; y <= 100; ++y) {
            for (int x = -1; x <= 100; ++x) {
                const bool inside =
                    std::ranges::any_of(each.boxes, [&](const PixelBox& box) { return Holds(box, x, y); });
                const auto holding =
                    std::ranges::count_if(cut, [&](const PixelBox& box) { return Holds(box, x, y); });
                ASSERT_EQ(holding, inside ? 1 : 0) << each.what << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace engine::desktop
