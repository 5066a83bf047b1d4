/*
 * Checks that merging and subtracting on a RedrawArea keep the right pixels, by comparing its
 * boxes with slow but plain reference answers. One test counts how many boxes hold each pixel
 * before and after Merge, one repeats the joining with a search over every pair, and one tests
 * each pixel around a hole. Boxes are half-open: left and bottom belong to them, right and top do
 * not.
 */
#include "engine/desktop/redraw_area.h"

#include <gmock/gmock.h>

#include <limits>

namespace engine::desktop {
namespace {

// Edges may touch, so a box counts as inside itself.
bool Inside(const PixelBox& inner, const PixelBox& outer) {
    return outer.left <= inner.left && outer.bottom <= inner.bottom && inner.right <= outer.right &&
           inner.top <= outer.top;
}

/// How many of the boxes hold each pixel of `within`, row by row.
std::vector<int> Holding(const std::vector<PixelBox>& boxes, const PixelBox& within) {
    // Every box must lie within `within`, since the index is not checked. With bounds {0, 0, 110,
    // 110}, pixel (10, 10) is entry 10 * 110 + 10 = 1110, and the two mostly overlapping boxes
    // make it 2.
    const int width = within.right - within.left;
    std::vector<int> holding(static_cast<size_t>(width * (within.top - within.bottom)));
    for (const PixelBox& box : boxes) {
        for (int y = box.bottom; y < box.top; ++y) {
            for (int x = box.left; x < box.right; ++x)
                ++holding[static_cast<size_t>((y - within.bottom) * width + x - within.left)];
        }
    }
    return holding;
}

TEST(RedrawArea, JoinsNearBoxesKeepsFarOnesApartAndNeverLosesAPixel) {
    struct Case {
        std::string_view what;
        std::vector<PixelBox> boxes;
        size_t most;
        size_t left;
    };
    // 200 boxes of 6 by 6 pixels, strewn by multiplying and wrapping so that each run gets the
    // same ones.
    std::vector<PixelBox> scattered;
    for (int i = 0; i < 200; ++i)
        scattered.push_back({i * 37 % 1270, i * 53 % 710, i * 37 % 1270 + 6, i * 53 % 710 + 6});
    // As a limb that lies aslant is placed by its pieces.
    std::vector<PixelBox> slanting;
    // Each box is 30 wide and moves on by 10 both ways, so neighbours share 20 by 20 pixels, while
    // the first and the fourth meet only at a corner.
    for (int i = 0; i < 10; ++i) slanting.push_back({i * 10, i * 10, i * 10 + 30, i * 10 + 30});
    const Case cases[] = {
        {"mostly overlapping", {{0, 0, 100, 100}, {10, 10, 110, 110}}, 8, 1},
        {"crossing, cut apart", {{0, 40, 200, 60}, {90, 0, 110, 200}}, 8, 3},
        {"side by side", {{0, 0, 10, 10}, {12, 0, 22, 10}}, 8, 1},
        {"far apart", {{0, 0, 10, 10}, {500, 500, 510, 510}}, 8, 2},
        {"far apart, but only one allowed", {{0, 0, 10, 10}, {500, 500, 510, 510}}, 1, 1},
        {"empty ones", {{5, 5, 5, 50}, {}}, 8, 0},
        {"snow", scattered, 8, 8},
        {"overlapping along a slant, not one box round them all", slanting, 48, 3},
    };
    for (const Case& each : cases) {
        RedrawArea area;
        for (const PixelBox& box : each.boxes) area.Add(box);
        // Taken before merging, so that the given and the kept boxes are counted on the same grid.
        const PixelBox bounds = area.bounds();
        area.Merge(each.most);
        EXPECT_EQ(area.boxes().size(), each.left) << each.what;
        const std::vector<int> given = Holding(each.boxes, bounds), kept = Holding(area.boxes(), bounds);
        for (size_t pixel = 0; pixel < given.size(); ++pixel) {
            ASSERT_TRUE(given[pixel] == 0 || kept[pixel] > 0) << each.what << " loses pixel " << pixel;
            // While there is room for more boxes, none is drawn twice.
            if (each.left < each.most) {
                ASSERT_LE(kept[pixel], 1) << each.what << " at pixel " << pixel;
            }
        }
    }
}

/// The boxes that joining the cheapest pair, as a search over every pair finds it, until `most` are left
/// makes.
std::vector<PixelBox> JoinedBySearch(std::vector<PixelBox> boxes, size_t most) {
    // The shared area is added on top of the joining cost, so this ranks pairs differently from
    // JoiningCost alone when they overlap.
    const auto waste = [](const PixelBox& a, const PixelBox& b) {
        return JoiningCost(a, b) + Area(a.Intersection(b));
    };
    while (boxes.size() > most) {
        // Needs two boxes at least, so `most` must not be 0. The strict comparison leaves a tie
        // with the pair found first: lowest `first`, then lowest `second`.
        size_t first = 0, second = 1;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                if (waste(boxes[i], boxes[j]) < waste(boxes[first], boxes[second])) first = i, second = j;
            }
        }
        // The union takes the first slot and the last box fills the second. This order decides
        // later ties and is compared too, so Merge has to leave its boxes in the same order.
        boxes[first] = boxes[first].Union(boxes[second]);
        boxes[second] = boxes.back();
        boxes.pop_back();
    }
    return boxes;
}

TEST(RedrawArea, JoinsTheSamePairsAsASearchOverEveryPair) {
    // Boxes of many sizes on a grid, and in every other round only single pixels, whose joints tie often.
    unsigned seed = 12345;
    // A fixed seed and wrapping unsigned arithmetic repeat the same boxes on every run. The low
    // eight bits are dropped before the remainder is taken.
    const auto next = [&](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
    };
    for (int round = 0; round < 60; ++round) {
        RedrawArea area;
        const int count = 20 + next(140);
        for (int i = 0; i < count; ++i) {
            const int left = next(64) * 20, bottom = next(36) * 20;
            // At 0 every box is one pixel; at 1 a side is 1 to 119 pixels long, as in 1 + 2 * 59.
            const int spread = round % 2 == 0 ? 0 : 1;
            area.Add({left, bottom, left + 1 + spread * next(3) * next(60),
                      bottom + 1 + spread * next(3) * next(60)});
        }
        // Without a limit, what is left after joining near boxes and cutting apart those that overlap.
        RedrawArea apart = area;
        // The search starts from these boxes because it only joins pairs and does no cutting
        // itself.
        apart.Merge(std::numeric_limits<size_t>::max());
        for (const size_t most : {size_t{1}, size_t{8}, size_t{48}}) {
            RedrawArea merged = area;
            merged.Merge(most);
            ASSERT_EQ(merged.boxes(), JoinedBySearch(apart.boxes(), most))
                << "round " << round << ", most " << most;
        }
    }
}

TEST(RedrawArea, LeavesOutAHoleAndNothingElse) {
    const PixelBox hole{40, 30, 60, 50};
    // In turn: the hole lies wholly within the box, cuts off its corner, misses it, and covers it
    // entirely so that nothing is left.
    for (const PixelBox& box : {PixelBox{0, 0, 100, 100}, PixelBox{50, 0, 100, 40}, PixelBox{0, 0, 20, 20},
                                PixelBox{45, 35, 55, 45}}) {
        RedrawArea area(box);
        area.Subtract(hole);
        // Goes one pixel beyond the box on each side, to catch pieces that stick out.
        for (int y = box.bottom - 1; y <= box.top; ++y) {
            for (int x = box.left - 1; x <= box.right; ++x) {
                const bool wanted = Inside({x, y, x + 1, y + 1}, box) && !Inside({x, y, x + 1, y + 1}, hole);
                const auto holding = std::ranges::count_if(area.boxes(), [&](const PixelBox& kept) {
                    return Inside({x, y, x + 1, y + 1}, kept);
                });
                // Exactly one, so the pieces left around the hole may not overlap either.
                ASSERT_EQ(holding, wanted ? 1 : 0) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace engine::desktop
