/*
 * Checks how a paint layer turns brush settings and hit points into texels, and how wiping,
 * filling, opacity, dragging and resizing change the picture afterwards. Tests that stamp set the
 * brush width on the shared DrawingSetting first, because Drawing and Abrasion read the brush from
 * there, and then read the result back through the layer's texture as single texels, covered
 * counts or digests. Hit points are fractions of the layer with v growing upward. Image rows read
 * through at() count from the bottom, while the rectangles given to DrawTexture count from the top
 * left.
 */
#include "host/avatar/paint/drawing_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/render_target_extension.h"
#include "tests/host/avatar/paint/paint_test.h"

namespace {

using engine::Image;
using engine::Pixel;
using Tavrin::Paint::DrawingData;
using Tavrin::Paint::DrawingSetting;
namespace GOE = Tavrin::GameObjectExtension;

class DrawingDataTest : public test::PaintTest {
protected:
    /// A layer whose every pixel differs, so that moves show.
    static std::shared_ptr<DrawingData> Numbered(int width, int height) {
        auto layer = std::make_shared<DrawingData>(width, height, "numbered");
        // Red carries the column and green the row, so source texel (3, 2) is {31, 21, 7, 255}.
        // Sides must stay at 26 or below, or the 8-bit casts wrap. The picture is written straight
        // to the texture, so the layer counts as never stamped.
        Image source(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                source.at(x, y) = {static_cast<std::uint8_t>(x * 10 + 1),
                                   static_cast<std::uint8_t>(y * 10 + 1), 7, 255};
        GOE::DrawTexture(layer->texture(), {0, 0, float(width), float(height)}, source);
        return layer;
    }

    // A solid 2x2 texture leaves no soft or empty corners when stretched, so a stamp of width w
    // covers exactly w * w texels and the tests can count them.
    static void SquareStamp() {
        DrawingSetting::instance().SetBrushTexture(std::make_shared<Image>(2, 2, Pixel{255, 255, 255, 255}));
    }

    DrawingSetting& setting_ = DrawingSetting::instance();
};

TEST_F(DrawingDataTest, TheStampIsASquareOfTheTruncatedWidthCentredOnTheHit) {
    SquareStamp();
    struct Case {
        float width, u, v;
        int covered, left, top;  // in top-left texels
    };
    const std::vector<Case> cases = {
        {5, 0.5f, 0.5f, 25, 6, 6},
        {4.9f, 0.5f, 0.5f, 16, 6, 6},
        {4, 0, 1, 4, 0, 0},  // -2..1 each way, half outside
    };
    // Width 4.9 truncates to 4, so the stamp spans texels 6 to 9 around the centre at 8 and covers
    // 16. The third case is centred on the top left corner, where only texels 0 and 1 each way
    // land on the layer, giving 4. Rows are listed from the top but read from the bottom, hence 15
    // - top.
    for (const Case& c : cases) {
        DrawingData layer(16, 16, "layer");
        setting_.SetBrushWidth(c.width);
        layer.Drawing(c.u, c.v);
        const Image& picture = layer.texture().image();
        EXPECT_EQ(test::Covered(picture), c.covered) << c.width;
        EXPECT_GT(picture.at(c.left, 15 - c.top).a, 0) << c.width;
        if (c.left > 0) {
            EXPECT_EQ(picture.at(c.left - 1, 15 - c.top).a, 0) << c.width;
        }
    }
}

TEST_F(DrawingDataTest, ABrushWiderThanTheLayerPaintsItAllAndOneOfNoWidthOrOffItNothing) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        float width, u, v;
        int covered;
    };
    // For width 24 the radius of 12 exceeds half the diagonal of the layer, about 11.3, so even
    // the corners are painted. With both width and u at 1e10 the stamp reaches 5e9 texels from its
    // centre, but that centre lies 1.6e11 texels away, so nothing lands. Widths of zero, below
    // zero or NaN paint nothing, and neither does a centre that is NaN or infinite.
    const std::vector<Case> cases = {
        {24, 0.5f, 0.5f, 16 * 16},  // a round stamp whose edge clears the corners
        {1e10f, 0.5f, 0.5f, 16 * 16}, {std::numeric_limits<float>::max(), 0.2f, 0.9f, 16 * 16},
        {kInfinity, 1, 0, 16 * 16},   {0, 0.5f, 0.5f, 0},
        {-3, 0.5f, 0.5f, 0},          {-1e10f, 0.5f, 0.5f, 0},
        {-kInfinity, 0.5f, 0.5f, 0},  {std::nanf(""), 0.5f, 0.5f, 0},
        {1e10f, 1e10f, 0.5f, 0},  // a centre as far off the layer as the stamp is wide
        {1e10f, 0.5f, -1e30f, 0},     {4, std::nanf(""), 0.5f, 0},
        {4, 0.5f, kInfinity, 0},
    };
    for (const Case& c : cases) {
        DrawingData layer(16, 16, "layer");
        setting_.SetBrushWidth(c.width);
        layer.Drawing(c.u, c.v);
        EXPECT_EQ(test::Covered(layer.texture().image()), c.covered)
            << c.width << " at " << c.u << ", " << c.v;
    }
}

TEST_F(DrawingDataTest, AFactorThatGivesASideNoPictureHoldsIsRefusedAndChangesNothing) {
    setting_.SetBrushWidth(8);
    DrawingData layer(16, 16, "layer");
    layer.Drawing(0.5f, 0.5f);
    const std::string stamped = test::Digest(layer.texture().image());
    for (const float size : {1e10f, -1e10f, std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(), std::nanf("")}) {
        // The factor has to be rejected before any texel is written, since the digest must still
        // match the stamped picture after the throw.
        EXPECT_THROW(layer.Resize(size), std::out_of_range) << size;
        EXPECT_EQ(test::Digest(layer.texture().image()), stamped) << size;
    }
    // The largest a side of 16 texels can be scaled by, which shows the middle texels over the whole layer.
    layer.Resize(1.3e8f);
    // 16 * 1.3e8 is 2.08e9, still below the 32-bit signed limit of about 2.147e9, whereas 16 *
    // 1e10 is far beyond it.
    EXPECT_EQ(test::Covered(layer.texture().image()), 16 * 16);
    for (const float size : {0.0f, -2.0f}) {
        // Stamping again on each pass gives the resize something to erase; otherwise the second
        // pass would start from a blank layer and prove nothing.
        layer.Drawing(0.5f, 0.5f);
        layer.Resize(size);
        EXPECT_EQ(test::Covered(layer.texture().image()), 0) << "scaled to nothing by " << size;
    }
}

TEST_F(DrawingDataTest, ANewLayerPaintsSolidUntilItsOpacityIsSet) {
    setting_.SetBrushWidth(8);
    setting_.SetPaintbrushColor({1, 0, 0, 1});
    DrawingData layer(16, 16, "layer");
    // With width 8 this stamp fills columns 0 to 7 and the later one at u = 0.75 fills 8 to 15, so
    // neither stroke blends into the texel checked for the other.
    layer.Drawing(0.25f, 0.5f);
    EXPECT_EQ(layer.texture().image().at(4, 8), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(setting_.material.color, (engine::Color{1, 0, 0, 1})) << "the brush colour comes back";

    layer.SetAlpha(0.5f);
    // Half of 255 is 127.5, which rounds up to 128. The new opacity applies to paint already on
    // the layer as well as to the next stamp, while each stroke keeps its own colour.
    EXPECT_EQ(layer.texture().image().at(4, 8), (Pixel{255, 0, 0, 128}));
    setting_.SetPaintbrushColor({0, 0, 1, 1});
    layer.Drawing(0.75f, 0.5f);
    EXPECT_EQ(layer.texture().image().at(12, 8), (Pixel{0, 0, 255, 128}));
}

TEST_F(DrawingDataTest, OpacityTakesThePictureAsItIsNotAsItWasAtTheLastStamp) {
    setting_.SetBrushWidth(8);
    setting_.SetPaintbrushColor({1, 0, 0, 1});
    DrawingData layer(16, 16, "layer");
    layer.Drawing(0.25f, 0.5f);
    layer.Drawing(0.75f, 0.5f);
    const int painted = test::Covered(layer.texture().image());

    // Wiping is not a stamp, so an opacity change that started from the picture kept at the last
    // Drawing would bring the left stroke back.
    layer.Abrasion(0.25f, 0.5f);  // wipes the left stroke
    layer.SetAlpha(0.5f);
    EXPECT_LT(test::Covered(layer.texture().image()), painted);
    EXPECT_EQ(layer.texture().image().at(4, 8), Pixel{}) << "the wiped stroke stays wiped";
    EXPECT_EQ(layer.texture().image().at(12, 8).a, 128);

    const auto target = layer.shared_texture();
    Tavrin::Paint::DrawingRecord::Start(target);
    layer.Drawing(0.25f, 0.2f);
    Tavrin::Paint::DrawingRecord::Ended(*target);
    Tavrin::Paint::DrawingRecord::Backup();
    layer.SetAlpha(1);
    EXPECT_EQ(layer.texture().image().at(4, 12), Pixel{}) << "the undone stroke stays undone";
}

TEST_F(DrawingDataTest, OpacityDoesNothingOnALayerNeverStamped) {
    DrawingData layer(4, 4, "layer");
    layer.SetColor(0, 0, {0, 1, 0, 1});
    GOE::DrawTexture(layer.texture(), {0, 0, 2, 2}, Image(1, 1, {9, 9, 9, 255}));
    const std::string before = test::Digest(layer.texture().image());
    // Neither the fill nor the direct texture write counts as a stamp. SetAlpha therefore leaves
    // the picture alone and does not store the value either: alpha() still reads 0, not 0.5.
    layer.SetAlpha(0.5f);
    EXPECT_EQ(test::Digest(layer.texture().image()), before);
    EXPECT_EQ(layer.alpha(), 0);
}

TEST_F(DrawingDataTest, RubberWipesColourAndAlphaAndTheBucketRecoloursKeepingAlpha) {
    DrawingData faint(4, 4, "faint");
    GOE::DrawTexture(faint.texture(), {0, 0, 1, 1}, Image(1, 1, {50, 60, 70, 100}));
    // The hit falls on texel (1, 3), yet both texels checked lie elsewhere, so the fill reaches
    // beyond the hit. The 0.2 alpha of the fill colour is ignored: 100 stays 100 and a clear texel
    // turns blue but remains at 0.
    faint.SetColor(0.3f, 0.9f, {0, 0, 1, 0.2f});
    EXPECT_EQ(faint.texture().image().at(0, 3), (Pixel{0, 0, 255, 100}));
    EXPECT_EQ(faint.texture().image().at(1, 1), (Pixel{0, 0, 255, 0}));

    auto layer = Numbered(8, 8);
    SquareStamp();
    setting_.SetBrushWidth(4);
    layer->Abrasion(0.5f, 0.5f);
    // The numbered layer starts with all 64 texels opaque, and a square rubber of width 4 clears
    // 16 of them.
    EXPECT_EQ(test::Covered(layer->texture().image()), 64 - 16);
    EXPECT_EQ(layer->texture().image().at(4, 4), Pixel{});
}

TEST_F(DrawingDataTest, DragMovesWholeTexelsWithWrapAround) {
    auto layer = Numbered(4, 4);
    const Image before = layer->texture().image();
    layer->OnStartDrag(0, 0);
    // Each call moves 0.9 of a texel from the previous one, which truncates to 0. The reference
    // point must advance even when nothing moves: measured from the start, the third call would be
    // 2.7 texels and shift the picture by 2.
    for (int step = 1; step <= 3; ++step) layer->DragDrawing(step * 0.9f / 4, step * 0.9f / 4);
    EXPECT_EQ(test::Digest(layer->texture().image()), test::Digest(before)) << "0.9 of a texel is dropped";

    layer->OnStartDrag(0, 0);
    layer->DragDrawing(0.75f, 0.5f);  // 3 right, 2 up
    const Image after = layer->texture().image();
    // Three right on a width of 4 means column x now shows what was at x - 3, which wraps to x +
    // 1; two up likewise gives y + 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(after.at(x, y), before.at((x + 1) % 4, (y + 2) % 4)) << x << y;

    // Whole turns round the layer move nothing, however many; a move that is no number moves nothing.
    struct Move {
        float u, v;
    };
    for (const Move move : {Move{1e10f, 0}, Move{-1e10f, 1e10f}, Move{std::nanf(""), 0},
                            Move{std::numeric_limits<float>::infinity(), 0}}) {
        // Each drag needs a fresh start point, or its distance would be measured from the end of
        // the previous one, which may be infinite or NaN.
        layer->OnStartDrag(0, 0);
        layer->DragDrawing(move.u, move.v);
        EXPECT_EQ(test::Digest(layer->texture().image()), test::Digest(after)) << move.u << ", " << move.v;
    }
    layer->OnStartDrag(0, 0);
    // The axes are handled separately, so NaN in u does not cancel v. 1000000.5 * 4 is 4000002
    // texels, which leaves 2 after whole turns; the float holds that half exactly.
    layer->DragDrawing(std::nanf(""), 0.5f + 1e6f);  // 2 up, and a million turns
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(layer->texture().image().at(x, y), after.at(x, (y + 2) % 4)) << x << y;
}

TEST_F(DrawingDataTest, ResizeScalesTheLayerAsAfterItsLastChange) {
    setting_.SetBrushWidth(8);
    DrawingData layer(16, 16, "layer");
    layer.Drawing(0.5f, 0.5f);
    const std::string stamped = test::Digest(layer.texture().image());
    const int covered = test::Covered(layer.texture().image());
    layer.Resize(1);
    EXPECT_EQ(test::Digest(layer.texture().image()), stamped);

    layer.Resize(0.5f);
    const std::string halved = test::Digest(layer.texture().image());
    // Halving both sides leaves a quarter of the area.
    EXPECT_EQ(test::Covered(layer.texture().image()), covered / 4);
    layer.Resize(0.5f);
    EXPECT_EQ(test::Digest(layer.texture().image()), halved) << "relative to the last stamp, not compounded";
}

TEST_F(DrawingDataTest, AResizeAfterAnImportOrAnUndoScalesThePictureAsItIs) {
    DrawingData layer(8, 8, "layer");
    Image picture(2, 2, {10, 200, 30, 255});
    // One odd texel makes the picture uneven, so a flip or shift would change the digest.
    picture.at(0, 0) = {250, 0, 0, 255};
    layer.Import(picture, "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(layer.isImport());
    const std::string imported = test::Digest(layer.texture().image());
    EXPECT_EQ(test::Covered(layer.texture().image()), 64);
    // A factor of 1 redraws from the picture kept for resizing, so this fails if Import did not
    // renew that copy.
    layer.Resize(1);
    EXPECT_EQ(test::Digest(layer.texture().image()), imported);

    setting_.SetBrushWidth(4);
    DrawingData stamped(8, 8, "stamped");
    stamped.Drawing(0.25f, 0.25f);
    stamped.Resize(1);
    const std::string once = test::Digest(stamped.texture().image());
    const auto target = stamped.shared_texture();
    Tavrin::Paint::DrawingRecord::Start(target);
    stamped.OnStartDrag(0, 0);
    stamped.DragDrawing(0.5f, 0);
    Tavrin::Paint::DrawingRecord::Ended(*target);
    Tavrin::Paint::DrawingRecord::Backup();
    // The drag moved the stamp 4 texels right before it was undone. Scaling from a copy taken
    // during the drag would put it back there.
    stamped.Resize(1);
    EXPECT_EQ(test::Digest(stamped.texture().image()), once) << "the undone drag stays undone";
}

}  // namespace
