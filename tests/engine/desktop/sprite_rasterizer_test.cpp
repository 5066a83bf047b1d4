/*
 * Requests drawings of sprites at given sizes from a SpriteRasterizer and checks what it hands
 * back: one result per art and size, with an error in place of pixels where drawing fails. Results
 * are taken once, and forgotten requests yield none.
 */
#include "engine/desktop/sprite_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::desktop {
namespace {

ui::SpriteArt Art(std::string path, std::string svg) {
    return {std::move(path), std::move(svg), {40, 20}, {}};
}

TEST(SpriteRasterizerTest, DrawsEachSizeAskedForOnceAndNamesWhatCannotBeDrawn) {
    const ui::SpriteArt wide =
        Art("wide", R"(<svg width="40" height="20"><rect width="40" height="20"/></svg>)");
    const ui::SpriteArt broken = Art("empty", "");
    SpriteRasterizer rasterizer;
    for (const int side : {64, 128, 64}) rasterizer.Request(wide, side);
    rasterizer.Request(broken, 32);
    std::vector<SpriteRasterizer::Drawn> drawn = rasterizer.TakeAll();
    // Sorted so the checks need no set order of results: broken at 32, then wide at 64 and 128.
    std::ranges::sort(drawn, {}, &SpriteRasterizer::Drawn::longer_side);
    ASSERT_EQ(drawn.size(), 3u);
    // Results point at the caller's own art, so it has to outlive them.
    EXPECT_EQ(drawn[0].art, &broken);
    EXPECT_TRUE(drawn[0].bitmap.pixels.empty());
    EXPECT_FALSE(drawn[0].error.empty());
    for (const int i : {1, 2}) {
        EXPECT_EQ(drawn[i].art, &wide);
        EXPECT_EQ(drawn[i].bitmap.width, drawn[i].longer_side);
        // The art is twice as wide as high, so 64 gives 64 by 32.
        EXPECT_EQ(drawn[i].bitmap.height, drawn[i].longer_side / 2);
        EXPECT_EQ(drawn[i].error, "");
    }
    EXPECT_TRUE(rasterizer.TakeDrawn().empty());

    // Forgotten, whether it was still queued or already being drawn.
    rasterizer.Request(wide, 256);
    rasterizer.Forget();
    EXPECT_TRUE(rasterizer.TakeAll().empty());
}

}  // namespace
}  // namespace engine::desktop
