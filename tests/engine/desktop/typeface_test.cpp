#include "engine/desktop/typeface.h"

#include <gtest/gtest.h>

namespace engine::desktop {
namespace {

constexpr int kPixelSize = 40;
/// A private-use code point: no font draws it, so it shows the missing-glyph box.
constexpr char32_t kUndrawable = U'\U000FFFFD';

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
