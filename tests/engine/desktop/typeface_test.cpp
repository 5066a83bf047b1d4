#include "engine/desktop/typeface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace engine::desktop {
namespace {

constexpr int kPixelSize = 40;
/// A private-use code point: no font draws it, so it shows the missing-glyph box.
constexpr char32_t kUndrawable = U'\U000FFFFD';

/// Stamps the disc one pixel at a time.
GlyphShape GrowPlainly(const GlyphShape& shape, float radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    GlyphShape grown{
        shape.width + 2 * reach, shape.height + 2 * reach, shape.left - reach, shape.top + reach, {}};
    grown.coverage.resize(static_cast<size_t>(grown.width) * grown.height);
    const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= shape.width || y >= shape.height ? 0
                                                                       : shape.coverage[y * shape.width + x];
    };
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const int coverage = at(x, y);
            if (coverage == 0) continue;
            const bool inside = x > 0 && y > 0 && x + 1 < shape.width && y + 1 < shape.height &&
                                (at(x - 1, y) & at(x + 1, y) & at(x, y - 1) & at(x, y + 1)) == 255;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    if (inside && (dx != 0 || dy != 0)) continue;
                    const int value =
                        inside ? 255 : static_cast<int>((radius - std::hypot(dx, dy)) * 255) + coverage;
                    uint8_t& out = grown.coverage[(y + reach + dy) * grown.width + x + reach + dx];
                    out = static_cast<uint8_t>(std::max<int>(out, std::min(value, 255)));
                }
            }
        }
    }
    return grown;
}

/// Ink that reaches every edge, solid inside and soft at the rim, with specks of every coverage about.
GlyphShape Blot(int width, int height) {
    GlyphShape shape{width, height, 2, height, {}};
    std::mt19937 random(static_cast<unsigned>(width * 97 + height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool solid = !rim && (x + y) % 5 != 0;
            shape.coverage.push_back(solid ? 255 : static_cast<uint8_t>(random() % 256));
        }
    }
    return shape;
}

TEST(Typeface, GrowingStampsTheSameDiscsAsStampingEachPixel) {
    struct Case {
        int width;
        int height;
        float radius;
    };
    // The stamps span one lane or more, and the last row's reach past the shape's end.
    for (const Case& c : {Case{1, 1, 0.4f}, Case{7, 3, 1.0f}, Case{40, 31, 0.7f}, Case{33, 17, 5.5f},
                          Case{12, 50, 7.5f}, Case{19, 9, 11.2f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.radius);
        const GlyphShape shape = Blot(c.width, c.height);
        const GlyphShape grown = Grow(shape, c.radius);
        const GlyphShape expected = GrowPlainly(shape, c.radius);
        EXPECT_EQ(grown.width, expected.width);
        EXPECT_EQ(grown.height, expected.height);
        EXPECT_EQ(grown.left, expected.left);
        EXPECT_EQ(grown.top, expected.top);
        EXPECT_EQ(grown.coverage, expected.coverage);
    }
}

/// Names and chat lines carry emoji beyond the first plane; none of them may fall back to the box.
TEST(Typeface, DrawsEmojiBeyondTheFirstPlaneRatherThanTheMissingGlyphBox) {
    Typeface typeface;
    const GlyphShape box = typeface.Rasterize(kUndrawable, kPixelSize, 0);
    for (const char32_t emoji : {U'\U0001F600', U'\U0001F44D', U'\U0001F602'}) {
        const GlyphShape shape = typeface.Rasterize(emoji, kPixelSize, 0);
        SCOPED_TRACE(static_cast<uint32_t>(emoji));
        EXPECT_GT(shape.width, 0);
        EXPECT_GT(typeface.Advance(emoji), 0.0f);
        EXPECT_FALSE(shape.width == box.width && shape.height == box.height &&
                     shape.coverage == box.coverage);
    }
}

}  // namespace
}  // namespace engine::desktop
