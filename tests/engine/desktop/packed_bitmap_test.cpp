/*
 * Checks that a bitmap comes back from PackedBitmap with the same size and pixels, and that a
 * mostly flat one packs small. Disc draws that flat picture for both tests; the noise is the
 * opposite case, with no pattern to squeeze.
 */
#include "engine/desktop/packed_bitmap.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string_view>

namespace engine::desktop {
namespace {

/// A flat picture as the interface's are: a disc of one colour with a softened edge in a clear square.
Bitmap Disc(int side) {
    Bitmap bitmap = Bitmap::Blank(side, side);
    const float radius = static_cast<float>(side) * 0.4f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float from_centre = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f);
            const auto alpha = static_cast<uint32_t>(std::clamp(radius - from_centre, 0.0f, 1.0f) * 255);
            // Colour is scaled by alpha: full alpha gives 0xFF4000FF, and 127 on the rim gives
            // 0x7F1F007F.
            bitmap.pixels[y * side + x] = alpha << 24 | (alpha * 0x40 / 255) << 16 | alpha;
        }
    }
    return bitmap;
}

TEST(PackedBitmap, UnpacksToThePixelsItWasPackedFrom) {
    std::mt19937 random(7);
    Bitmap noise = Bitmap::Blank(37, 11);
    for (uint32_t& pixel : noise.pixels) pixel = random();
    const struct Case {
        std::string_view what;
        Bitmap bitmap;
    } cases[] = {
        {"nothing, as a picture that could not be drawn", {}},
        {"one pixel", {1, 1, {0x80402010u}}},
        {"one row", {5, 1, {1, 2, 3, 4, 5}}},
        {"a flat picture", Disc(171)},
        {"noise, which deflating cannot shrink", noise},
    };
    for (const Case& each : cases) {
        const Bitmap unpacked = PackedBitmap(each.bitmap).Unpacked();
        // Sizes are compared too, as the pixels alone could not tell 5 by 1 from 1 by 5.
        EXPECT_EQ(unpacked.width, each.bitmap.width) << each.what;
        EXPECT_EQ(unpacked.height, each.bitmap.height) << each.what;
        EXPECT_EQ(unpacked.pixels, each.bitmap.pixels) << each.what;
    }
}

TEST(PackedBitmap, AFlatPictureHoldsATenthOfItsPixelsBytesOrLess) {
    const Bitmap disc = Disc(171);
    // 171 by 171 pixels take 116964 bytes, so at most 11696 may be held; multiplying avoids
    // rounding the tenth.
    EXPECT_LE(PackedBitmap(disc).bytes() * 10, disc.pixels.size() * sizeof(uint32_t));
}

}  // namespace
}  // namespace engine::desktop
