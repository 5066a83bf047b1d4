/*
 * Checks that a composite which redoes only the changed regions ends with the same pixels as
 * combining the layers from nothing. One composite and one render pass through a chain of edits,
 * and each step starts from what the last one left, so the order of the steps is part of the test.
 * After each edit the render's digest is compared with that of a fresh combination.
 */
#include "host/avatar/paint/layer_composite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/render_target_extension.h"
#include "tests/host/avatar/paint/paint_test.h"

namespace {

using Tavrin::Paint::DrawingData;
using Tavrin::Paint::DrawingRecord;
using Tavrin::Paint::LayerComposite;
using Tavrin::Paint::Texture2D;
using Layers = std::vector<std::shared_ptr<DrawingData>>;

class LayerCompositeTest : public test::PaintTest {};

TEST_F(LayerCompositeTest, RedoingOnlyWhatChangedGivesWhatLayingEverythingAfreshGives) {
    Texture2D original(32, 32, "original");
    // Gives the pixels differing values, so that a region taken from the wrong place changes the
    // digest. Red alone repeats every 256 pixels, or 8 rows, but blue has moved on by about 36 by
    // then.
    for (std::size_t i = 0; i < original.image->pixels.size(); ++i)
        original.image->pixels[i] = {static_cast<std::uint8_t>(i), 90, static_cast<std::uint8_t>(i / 7), 255};
    Layers layers = {std::make_shared<DrawingData>(32, 32, "a"), std::make_shared<DrawingData>(32, 32, "b")};
    engine::RenderTarget render(32, 32, "render");
    LayerComposite composite;
    Tavrin::Paint::DrawingSetting::instance().SetBrushWidth(6);

    // Applies to the same render each time and only then compares. A change the composite misses
    // stays in the render and fails the step named by the message.
    const auto expect_fresh = [&](const char* after) {
        composite.Apply(render, original, layers);
        EXPECT_EQ(test::Digest(render.image()),
                  test::Digest(*Tavrin::Extension::Combines(layers, original)->image))
            << after;
    };
    expect_fresh("the first");
    layers[0]->Drawing(0.3f, 0.3f);
    expect_fresh("a stamp");
    Tavrin::Paint::DrawingSetting::instance().SetPaintbrushColor({1, 0, 0, 0.5f});
    layers[1]->SetAlpha(0.5f);
    layers[1]->Drawing(0.35f, 0.3f);
    expect_fresh("a half-clear stamp above");
    // Start and Ended put the drag into one record, which the Backup below takes back. The undo
    // changes the layer's pixels without any new stroke.
    DrawingRecord::Start(layers[1]->shared_texture());
    layers[1]->OnStartDrag(0, 0);
    layers[1]->DragDrawing(0.2f, 0.1f);
    DrawingRecord::Ended(layers[1]->texture());
    expect_fresh("a drag");
    DrawingRecord::Backup();
    expect_fresh("an undo");
    // Only the pointers trade places and no layer's pixels change, so the composite has to notice
    // the order itself.
    std::swap(layers[0], layers[1]);
    expect_fresh("a new order");
    layers.pop_back();
    expect_fresh("a layer fewer");
    for (int i = 0; i < 40; ++i) layers[0]->Drawing(0.02f * i, 0.9f);  // more changes than are remembered
    expect_fresh("many stamps");
    // Clears the render behind the composite's back. The layers are as they were, so looking at
    // them alone would leave the picture empty.
    render.Clear();
    expect_fresh("the picture cleared by someone else");
    // A layer of a draft may be of another size than the part's texture: it lies at the top-left corner.
    layers.push_back(std::make_shared<DrawingData>(24, 16, "short"));
    expect_fresh("a layer shorter than the picture");
    // The stamp is centred on row 8 of a layer 16 rows high. Held at the top-left corner of a
    // picture of 32 rows, the layer's row 0 lies on row 16, so the place to redo is around row 24,
    // not row 8.
    layers.back()->Drawing(0.5f, 0.5f);
    expect_fresh("a stamp on it");
}

}  // namespace
