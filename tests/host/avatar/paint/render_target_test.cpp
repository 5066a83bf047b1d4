/*
 * Pins down the pixel rules that painting rests on: how one pixel blends over another, which way
 * up and where a picture lands, and what a read-back or a combination of layers holds. Rectangles
 * are given from the top-left corner while pixels are addressed from the bottom-left, and several
 * tests use pictures that would look different if the two were mixed up. The last test covers
 * colours written to bytes and read again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/render_target.h"
#include "host/avatar/paint/drawing_data.h"
#include "host/avatar/paint/render_target_extension.h"
#include "tests/host/avatar/paint/paint_test.h"

namespace {

using engine::Image;
using engine::Pixel;
using engine::RenderTarget;
namespace GOE = Tavrin::GameObjectExtension;

class RenderTargetTest : public test::PaintTest {};

// Straight alpha means that colour is not multiplied by alpha. For white at 128 over black at 128,
// the alpha is 128 + 128 x 127 / 255, about 192, and the colour is 255 x 128 / 191.75, about 170.
// Over an opaque pixel the alpha stays 255 and the colours mix 128 to 127.
TEST_F(RenderTargetTest, OverCopiesExactlyOntoClearAndBlendsStraightAlphaOtherwise) {
    struct Case {
        Pixel source, below, expected;
    };
    const std::vector<Case> cases = {
        {{10, 20, 30, 0}, {}, {10, 20, 30, 0}},    // a clear pixel takes even an invisible source
        {{10, 20, 30, 77}, {}, {10, 20, 30, 77}},  // partial alpha onto clear: copied, not darkened
        {{10, 20, 30, 77}, {5, 5, 5, 0}, {10, 20, 30, 77}},
        {{200, 0, 0, 255}, {0, 200, 0, 255}, {200, 0, 0, 255}},
        {{200, 0, 0, 0}, {0, 200, 0, 255}, {0, 200, 0, 255}},
        {{255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
        {{255, 255, 255, 128}, {0, 0, 0, 128}, {170, 170, 170, 192}},
    };
    for (const Case& c : cases) {
        // BlendOver writes its result into the second argument, so each case works on a copy.
        Pixel below = c.below;
        engine::BlendOver(c.source, below);
        EXPECT_EQ(below, c.expected) << int(c.source.a) << " over " << int(c.below.a);
    }
}

TEST_F(RenderTargetTest, RectanglesCountFromTheTopLeftAndClipWhilePixelsCountFromTheBottom) {
    RenderTarget target(4, 4, "t");
    // Bottom row red, top row blue: it must land the same way up.
    Image source(2, 2);
    source.at(0, 0) = source.at(1, 0) = {255, 0, 0, 255};
    source.at(0, 1) = source.at(1, 1) = {0, 0, 255, 255};
    // The 2 x 2 source is doubled to 4 x 4 and starts two pixels left of and above the target.
    // Only its lower-right pixel, a red one, falls inside: columns 0 and 1 of the two top rows,
    // which are rows 3 and 2 counted from the bottom.
    target.Draw({-2, -2, 4, 4}, source);  // the top-left quarter shows, the rest falls outside
    const Image& picture = target.image();
    EXPECT_EQ(test::Covered(picture), 4);
    EXPECT_EQ(picture.at(0, 3),
              (Pixel{255, 0, 0, 255}));  // top-left corner: the source's lower-right quarter
    EXPECT_EQ(picture.at(1, 2), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(picture.at(2, 3).a, 0);

    RenderTarget stretched(4, 4, "s");
    // Without clipping, the red row fills the bottom two rows and the blue one the top two. A
    // flipped draw would exchange the colours at these two corners.
    stretched.Draw({0, 0, 4, 4}, source);
    EXPECT_EQ(stretched.image().at(3, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(stretched.image().at(0, 3), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(test::Covered(stretched.image()), 16);
}

TEST_F(RenderTargetTest, EveryDrawMovesTheRevisionSoTheDisplayUploadsAgain) {
    RenderTarget target(2, 2, "t");
    // The picture is fetched once and read again after the draws, so this also shows that the
    // target keeps drawing into the same one. Clearing a target that is already clear still counts
    // as one change, which makes two with the draw.
    const auto shown = target.shown();
    const auto before = shown->revision;
    GOE::Clear(target);
    GOE::DrawTexture(target, {0, 0, 2, 2}, Image(1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(shown->revision, before + 2);
    EXPECT_EQ(shown->at(1, 1), (Pixel{1, 2, 3, 4}));
}

TEST_F(RenderTargetTest, ReadBacksAreCopiesNamedApart) {
    RenderTarget target(2, 2, "layer");
    // Both are read from the same unchanged target, so only the tail of 36 characters after
    // "layer_" can tell their names apart.
    const auto first = GOE::ReadTexture2D(target), second = GOE::ReadTexture2D(target);
    EXPECT_NE(first->name, second->name);
    EXPECT_EQ(first->name.substr(0, 6), "layer_");
    EXPECT_EQ(first->name.size(), 6 + 36u);
    // Painting the target after the read must leave the earlier read-back clear, which it would
    // not be if the two shared pixels.
    GOE::DrawTexture(target, {0, 0, 2, 2}, Image(1, 1, {9, 9, 9, 255}));
    EXPECT_EQ(test::Covered(*first->image), 0);
}

TEST_F(RenderTargetTest, CombinesLaysLayersInOrderAtTheFirstLayersSize) {
    Tavrin::Paint::Texture2D original(4, 4, "original");
    *original.image = Image(4, 4, {0, 255, 0, 255});
    // The odd pixel sits at the original's bottom right. The original is laid from the top-left
    // corner unscaled, so the 2 x 2 result shows its rows 2 and 3 and this pixel is cut off.
    // Shrinking the original to fit could bring it into view.
    original.image->at(3, 0) = {255, 255, 0, 255};
    auto bottom = std::make_shared<Tavrin::Paint::DrawingData>(2, 2, "bottom");
    auto top = std::make_shared<Tavrin::Paint::DrawingData>(2, 2, "top");
    // The bottom layer fills its left column and the top layer its top row. They meet at (0, 1),
    // where the order decides, and neither reaches (1, 0), where the original shows through.
    GOE::DrawTexture(bottom->texture(), {0, 0, 1, 2}, Image(1, 1, {255, 0, 0, 255}));
    GOE::DrawTexture(top->texture(), {0, 0, 2, 1}, Image(1, 1, {0, 0, 255, 255}));

    const auto combined = Tavrin::Extension::Combines({bottom, top}, original);
    ASSERT_EQ(combined->width(), 2);
    ASSERT_EQ(combined->height(), 2);
    const Image& picture = *combined->image;
    EXPECT_EQ(picture.at(0, 1), (Pixel{0, 0, 255, 255}));  // top row: the top layer
    EXPECT_EQ(picture.at(0, 0), (Pixel{255, 0, 0, 255}));  // bottom-left: the bottom layer
    EXPECT_EQ(picture.at(1, 0), (Pixel{0, 255, 0, 255}));  // the original, unscaled and clipped
}

TEST_F(RenderTargetTest, ColoursComeBackBitForBit) {
    // Values that a detour through 8-bit channels or rounded text would lose: a third, a negative
    // zero, a tiny number and the largest float. Four floats of 4 bytes make the 16 bytes
    // expected.
    const std::vector<engine::Color> colours = {
        {0, 0.5f, 1, 0.25f},
        {1.0f / 3, -0.0f, 1e-30f, std::numeric_limits<float>::max()},
    };
    for (const engine::Color colour : colours) {
        Tavrin::Paint::BinaryWriter writer;
        Tavrin::Extension::Write(writer, colour);
        ASSERT_EQ(writer.bytes().size(), 16u);
        Tavrin::Paint::BinaryReader reader(writer.bytes());
        const engine::Color back = Tavrin::Extension::ReadColor(reader);
        // Compares bit patterns, because -0.0f == 0.0f holds and a lost sign would pass an
        // ordinary comparison.
        const auto bits = [](engine::Color c) {
            return std::vector<std::uint32_t>{
                std::bit_cast<std::uint32_t>(c.r), std::bit_cast<std::uint32_t>(c.g),
                std::bit_cast<std::uint32_t>(c.b), std::bit_cast<std::uint32_t>(c.a)};
        };
        EXPECT_EQ(bits(back), bits(colour));
    }
}

}  // namespace
