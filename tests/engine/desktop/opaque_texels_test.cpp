/*
 * Checks the boxes that OpaqueTexels::Within finds in two ways: against results written out by
 * hand, and against a slow reference that counts see-through texels one at a time. WithOpaque
 * paints the pictures, and At turns bottom-up box rows into top-down bitmap rows for painting,
 * counting and checking alike. The reference also fixes which edge goes first, so a faster search
 * must peel in the same order to agree with it.
 */
#include "engine/desktop/opaque_texels.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

#include "engine/desktop/texture_pages.h"

namespace engine::desktop {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000, kClear = 0;

/// Texel boxes count rows from the bottom; bitmap rows run from the top.
template <class Picture>
auto& At(Picture& bitmap, int x, int y) {
    return bitmap.pixels[static_cast<size_t>(bitmap.height - 1 - y) * bitmap.width + x];
}

// The box's right and top are exclusive, and it must lie within the bitmap, since nothing here
// clips it.
Bitmap WithOpaque(int width, int height, const PixelBox& opaque) {
    Bitmap bitmap = Bitmap::Blank(width, height);
    for (int y = opaque.bottom; y < opaque.top; ++y) {
        for (int x = opaque.left; x < opaque.right; ++x) At(bitmap, x, y) = kOpaque;
    }
    return bitmap;
}

/// The same peeling, texel by texel.
PixelBox PeeledTexelByTexel(const Bitmap& bitmap, const PixelBox& box) {
    PixelBox left{std::max(box.left, 0), std::max(box.bottom, 0), std::min(box.right, bitmap.width),
                  std::min(box.top, bitmap.height)};
    const auto see_through = [&](const PixelBox& part) {
        int count = 0;
        for (int y = part.bottom; y < part.top; ++y) {
            // Anything short of full alpha counts as see-through, so 0x80 weighs as much as 0.
            for (int x = part.left; x < part.right; ++x) count += At(bitmap, x, y) >> 24 != 0xFF;
        }
        return count;
    };
    if (left.empty() || see_through({0, 0, bitmap.width, bitmap.height}) == bitmap.width * bitmap.height)
        return {};
    // Each pass drops one edge row or column. If the only holes lie inside, all four edges count 0
    // and the left one still goes: a 3 by 3 box with a clear centre loses its left column, then
    // the next, which holds the hole, and ends 1 wide and 3 high.
    for (int count = see_through(left); count > 0 && !left.empty();) {
        const std::array<int, 4> edges{see_through({left.left, left.bottom, left.left + 1, left.top}),
                                       see_through({left.right - 1, left.bottom, left.right, left.top}),
                                       see_through({left.left, left.bottom, left.right, left.bottom + 1}),
                                       see_through({left.left, left.top - 1, left.right, left.top})};
        // max_element returns the first of equal counts, so ties go left, right, bottom, top;
        // reordering the array would change the boxes found.
        const auto worst = std::ranges::max_element(edges);
        count -= *worst;
        const auto side = worst - edges.begin();
        side == 0 ? ++left.left : side == 1 ? --left.right : side == 2 ? ++left.bottom : --left.top;
    }
    // A box peeled to nothing still has coordinates, so it is swapped for the default one that the
    // early return gives.
    return left.empty() ? PixelBox{} : left;
}

TEST(OpaqueTexels, FindTheOpaqueCoreWhereverItLiesAgainstTheWordsOfItsRowsAndColumns) {
    struct Case {
        std::string_view what;
        Bitmap bitmap;
        PixelBox asked;
        PixelBox found;
    };
    const Case cases[] = {
        {"all opaque", WithOpaque(20, 10, {0, 0, 20, 10}), {0, 0, 20, 10}, {0, 0, 20, 10}},
        {"all clear", Bitmap::Blank(20, 10), {0, 0, 20, 10}, {}},
        {"one texel", WithOpaque(1, 1, {0, 0, 1, 1}), {-1, -1, 2, 2}, {0, 0, 1, 1}},
        {"a framed core", WithOpaque(100, 40, {10, 5, 90, 35}), {0, 0, 100, 40}, {10, 5, 90, 35}},
        {"a core across a row's words",
         WithOpaque(140, 20, {3, 1, 137, 19}),
         {0, 0, 140, 20},
         {3, 1, 137, 19}},
        {"a core across a column's words",
         WithOpaque(20, 140, {1, 3, 19, 137}),
         {0, 0, 20, 140},
         {1, 3, 19, 137}},
        {"a core ending on a word",
         WithOpaque(130, 130, {2, 2, 128, 128}),
         {0, 0, 130, 130},
         {2, 2, 128, 128}},
        {"asked within the core",
         WithOpaque(200, 140, {3, 3, 197, 137}),
         {65, 63, 129, 127},
         {65, 63, 129, 127}},
        {"asked beyond the picture", WithOpaque(70, 70, {0, 0, 70, 70}), {-5, -5, 80, 80}, {0, 0, 70, 70}},
        {"asked where it is clear", WithOpaque(130, 10, {0, 0, 64, 10}), {64, 0, 130, 10}, {}},
    };
    for (const Case& each : cases) {
        const PixelBox found = OpaqueTexels(each.bitmap).Within(each.asked);
        EXPECT_EQ(found, each.found) << each.what;
    }
}

TEST(OpaqueTexels, PeelEdgesInTheSameOrderAsCountingTexelByTexel) {
    // Scattered clear texels inside an opaque patch, and a soft rim, at sizes about the words' ends.
    std::mt19937 random(7);
    for (const auto& [width, height] :
         {std::pair{5, 3}, {63, 65}, {64, 64}, {65, 129}, {200, 70}, {31, 257}}) {
        Bitmap bitmap =
            WithOpaque(width, height, {width / 8, height / 8, width - width / 7, height - height / 9});
        for (int holes = width * height / 40; holes > 0; --holes)
            At(bitmap, static_cast<int>(random() % width), static_cast<int>(random() % height)) = kClear;
        // Half alpha along the whole top row, painted after the holes: the 5 by 3 picture,
        // otherwise opaque, gets no holes (15 / 40 is 0) and keeps {0, 0, 5, 2}.
        for (int x = 0; x < width; ++x) At(bitmap, x, height - 1) = 0x80000000;
        const OpaqueTexels texels(bitmap);
        const PixelBox asks[] = {{0, 0, width, height},
                                 {-2, 1, width - 1, height + 3},
                                 {width / 3, height / 4, width, height / 2 + 1},
                                 {1, 0, 2, height}};
        for (const PixelBox& asked : asks) {
            const PixelBox found = texels.Within(asked);
            EXPECT_EQ(found, PeeledTexelByTexel(bitmap, asked)) << width << "x" << height;
            // Looks at the texels themselves, so a mistake shared by both peelings would still
            // show.
            for (int y = found.bottom; y < found.top; ++y) {
                for (int x = found.left; x < found.right; ++x) ASSERT_EQ(At(bitmap, x, y), kOpaque);
            }
            EXPECT_EQ(texels.Within(asked), found) << "asked again";
        }
    }
}

}  // namespace
}  // namespace engine::desktop
