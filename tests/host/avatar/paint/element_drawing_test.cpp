/*
 * Drives a drawing through a mesh part's texture and checks both the pixels the part then shows
 * and the events the drawing raises. The fixture keeps the part's picture as the original, then
 * puts the drawing's render in its place, so a stroke on a layer shows up in the renderer's
 * material. Pixel checks compare against exact texels, or against a digest of the layers combined
 * anew. The brush setting and the stroke records are shared by the whole process, so the fixture
 * resets the brush on entry and runs the launch resets on exit.
 */
#include "host/avatar/drawing/element_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/launch_resets.h"
#include "engine/scene/mesh_renderer.h"
#include "host/avatar/event_names.h"
#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/render_target_extension.h"
#include "host/avatar/paint/saved_painting.h"
#include "host/core/client_events.h"
#include "tests/host/avatar/paint/paint_test.h"
#include "tests/support/world_test.h"

namespace {

using engine::Image;
using engine::Pixel;
using Tavrin::Paint::Changed;
using Tavrin::Paint::DrawingRecord;
using Tavrin::Paint::DrawingSetting;
using Tavrin::Paint::ElementDrawing;
namespace EventNames = Tavrin::Avatar::EventNames;
namespace Events = Tavrin::Client::Events;

constexpr int kSide = 16;

/// A part whose texture a drawing paints over, and the editor's events as they come.
class ElementDrawingTest : public test::WorldTest {
protected:
    ElementDrawingTest() {
        DrawingSetting::instance().Initialized();
        // The width is set after Initialized, which puts the shared setting back to its starting
        // values and would undo it.
        DrawingSetting::instance().SetBrushWidth(4);
        engine::Object& part = engine::Object::Create("part");
        renderer_ = &part.AddComponent<engine::MeshRenderer>();
        Image picture(kSide, kSide, {40, 120, 200, 255});
        renderer_->material().texture = std::make_shared<engine::Texture>(picture, "part");
        component_ = std::make_shared<Tavrin::Avatar::ElementComponent>(nullptr);
        component_->gameObject = &part;
        drawing_->component = component_;
        // The original has to be taken while the part still shows its own picture. With the two
        // calls swapped, the drawing would take its own render for the original and paint over
        // itself.
        drawing_->SetOriginal(component_->GetElementTexture());
        component_->SetElementTexture(drawing_->render());
        for (const char* name : {EventNames::CREATE_LAYER_COMPLETED, EventNames::DELETE_LAYER_COMPLETED,
                                 EventNames::SORT_LAYER_SUCCESSFLY, EventNames::ERROR_MESSAGE_NOTICE}) {
            // Each event is kept as its name, a colon and its data as text, so one comparison of
            // the vector checks kind, content and order together. An event without text leaves the
            // colon at the end.
            Events::Register(name, Events::Callback(this, [this, name](Tavrin::Value data) {
                                 events_.push_back(std::string(name) + ":" + data.ToText());
                             }));
        }
    }
    // The body runs before the members are destroyed, so the resets run while the drawing and its
    // component still exist.
    ~ElementDrawingTest() override { engine::LaunchResets::RunAll(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& layer : drawing_->layers) names.push_back(layer->name());
        return names;
    }
    /// What the part shows now.
    const Image& Shown() const { return renderer_->material().texture->image(); }
    // Gives the expected digest by combining the layers over a copy of the original in one pass.
    // It does not read the drawing's render, so a region left stale there makes the two digests
    // differ.
    std::string Fresh() const {
        Tavrin::Paint::Texture2D original(kSide, kSide, "original");
        *original.image = drawing_->original->image();
        return test::Digest(*Tavrin::Extension::Combines(drawing_->layers, original)->image);
    }

    engine::Ref<engine::MeshRenderer> renderer_;
    std::shared_ptr<Tavrin::Avatar::ElementComponent> component_;
    std::shared_ptr<ElementDrawing> drawing_ = std::make_shared<ElementDrawing>();
    std::vector<std::string> events_;
};

// The layers vector runs from bottom to top and a new layer goes in at the front: A, then B A,
// then C B A. The newest layer becomes the current one.
TEST_F(ElementDrawingTest, NewLayersGoToTheBottomAndTheStackHoldsFive) {
    for (const char* name : {"A", "B", "C"}) drawing_->NewLayer(name);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(drawing_->current->name(), "C");
    drawing_->NewLayer("D");
    drawing_->NewLayer("E");
    // Drops what the first five additions raised, so that the refusal of the sixth is the only
    // event left to compare. The refused layer also leaves the selection on E.
    events_.clear();
    drawing_->NewLayer("F");
    EXPECT_EQ(drawing_->layers.size(), 5u);
    EXPECT_EQ(events_,
              (std::vector<std::string>{"ERROR_MESSAGE_NOTICE:To reach the maximum number of floors"}));
    EXPECT_EQ(drawing_->current->name(), "E");
}

TEST_F(ElementDrawingTest, SelectingDeletingAndMovingLayers) {
    for (const char* name : {"A", "B", "C"}) drawing_->NewLayer(name);
    events_.clear();
    // An unknown name raises an error event and keeps the selection, here on C, the layer added
    // last.
    drawing_->SelectionLayer("nobody");
    EXPECT_EQ(drawing_->current->name(), "C");
    drawing_->SelectionLayer("A");
    drawing_->DeleteLayer();  // the top one: the layer now on top is selected
    EXPECT_EQ(drawing_->current->name(), "B");
    drawing_->SelectionLayer("C");
    // C is already at index 0 of C B. The move changes nothing, yet it still reports success.
    drawing_->ChangeLayer(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B"}));
    // Two layers leave only 0 and 1 as places. Index 2 comes back as an error event, not as an
    // exception, and the order stays.
    drawing_->ChangeLayer(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(events_, (std::vector<std::string>{
                           "ERROR_MESSAGE_NOTICE:Not find the layer name:nobody", "DELETE_LAYER_COMPLETED:A",
                           "SORT_LAYER_SUCCESSFLY:", "ERROR_MESSAGE_NOTICE:ArgumentOutOfRangeException"}));

    // Deleting the last two layers leaves no current layer. From then on deleting, painting and
    // setting the alpha throw, unlike a wrong name or index, which only raises an event.
    drawing_->DeleteLayer();
    drawing_->DeleteLayer();
    EXPECT_EQ(drawing_->current, nullptr);
    EXPECT_THROW(drawing_->DeleteLayer(), std::logic_error);
    EXPECT_THROW(drawing_->OnBeginDarwing(0.5f, 0.5f), std::logic_error);
    EXPECT_THROW(drawing_->SetLayerAlpha(1), std::logic_error);
}

// The current layer is "second", at the bottom, so the red stamp goes there: 0.25 x 16 = 4, and a
// width of 4 covers columns 2 to 5. The green one on "first" is centred at 0.4 x 16 = 6.4 and
// covers 4 to 7. Column 3 is therefore red alone, while column 4 has both and shows which layer is
// on top. Both stamps are centred on row 8.
TEST_F(ElementDrawingTest, ThePartShowsEveryLayerOverItsTextureAsItIsPainted) {
    const std::string untouched = test::Digest(Shown());
    drawing_->NewLayer("first");
    drawing_->NewLayer("second");  // below the first
    EXPECT_EQ(test::Digest(Shown()), untouched) << "clear layers change nothing";
    DrawingSetting::instance().SetPaintbrushColor({1, 0, 0, 1});
    drawing_->OnBeginDarwing(0.25f, 0.5f);  // texels 2 to 5
    EXPECT_EQ(drawing_->changed, Changed::WaitSave);
    drawing_->SelectionLayer("first");
    DrawingSetting::instance().SetPaintbrushColor({0, 1, 0, 1});
    drawing_->OnBeginDarwing(0.4f, 0.5f);  // texels 4 to 7
    EXPECT_EQ(test::Digest(Shown()), Fresh());
    EXPECT_EQ(Shown().at(3, 8), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(Shown().at(4, 8), (Pixel{0, 255, 0, 255})) << "the first layer lies on top";

    // The selected layer is still "first". Index 0 puts it at the bottom, so the red of "second"
    // now covers column 4.
    drawing_->ChangeLayer(0);
    EXPECT_EQ(Shown().at(4, 8), (Pixel{255, 0, 0, 255}));
    // After Dispose the part shows the same pixels as before the first layer was added.
    drawing_->Dispose();
    EXPECT_EQ(test::Digest(Shown()), untouched);
}

TEST_F(ElementDrawingTest, AnImportedLayerTakesOnlyTheDrag) {
    drawing_->NewLayer("photo");
    drawing_->current->Import(Image(2, 2, {9, 9, 9, 255}), "md5");
    // Import works on the layer itself, past the drawing, so Apply is needed to bring the new
    // picture into what the part shows.
    drawing_->Apply();
    const std::string imported = test::Digest(Shown());
    // Set by hand so that the next call's change of state can be seen. The stamp leaves an
    // imported layer's pixels alone, but the drawing still counts as waiting to be saved.
    drawing_->changed = Changed::Saved;
    drawing_->OnBeginDarwing(0.5f, 0.5f);
    EXPECT_EQ(test::Digest(Shown()), imported);
    EXPECT_EQ(drawing_->changed, Changed::WaitSave);

    // Row 0 is the bottom one. Stretched over 16 rows, the red pixel fills rows 0 to 7 and the
    // grey one rows 8 to 15.
    Image stripe(1, 2, {9, 9, 9, 255});
    stripe.at(0, 0) = {200, 0, 0, 255};
    drawing_->current->Import(stripe, "md5");  // red over the bottom half
    drawing_->Apply();
    DrawingSetting::instance().SetPaintBrush(Tavrin::Paint::PaintBrush::Drag);
    drawing_->StrokeStart(0, 0);
    // The drag of 0.25 x 16 = 4 texels takes the top red row from 7 to 11. Row 11 is grey before
    // the drag and after the undo, so that one texel shows both.
    drawing_->OnBeginDarwing(0, 0.25f);  // up by 4 texels
    drawing_->StrokeEnd();
    EXPECT_EQ(Shown().at(0, 11), (Pixel{200, 0, 0, 255}));
    // Backup puts the layer's pixels back, and the Apply after it carries them to the part.
    DrawingRecord::Backup();
    drawing_->Apply();
    EXPECT_EQ(Shown().at(0, 11), (Pixel{9, 9, 9, 255}));
}

TEST_F(ElementDrawingTest, AResizeIsOneUndoableStep) {
    drawing_->NewLayer("layer_0");
    DrawingSetting::instance().SetBrushWidth(8);
    drawing_->OnBeginDarwing(0.5f, 0.5f);
    const std::string stamped = test::Digest(Shown());
    drawing_->ResizeLayer(0.5f);
    EXPECT_NE(test::Digest(Shown()), stamped);
    // The stamp was made without StrokeStart and StrokeEnd and left no record, so the single one
    // is the resize's. Backup then returns to the stamped picture, not to an empty layer.
    ASSERT_EQ(DrawingRecord::caches().size(), 1u);
    DrawingRecord::Backup();
    drawing_->Apply();
    EXPECT_EQ(test::Digest(Shown()), stamped);
}

// The layer made last is the lowest and comes first in the draft, so "layer_0" is read back before
// "top". The part reads "null" because the fixture builds its component from nullptr.
TEST_F(ElementDrawingTest, ADraftHoldsTheSlotThePartAndTheLayersBottomFirst) {
    drawing_->element = Tavrin::Avatar::Element::Hair;
    drawing_->NewLayer("top");
    drawing_->NewLayer("layer_0");
    const auto bytes = drawing_->DraftBytes();
    const auto draft = Tavrin::Paint::SavedPainting::Read(bytes);
    EXPECT_EQ(draft.element, 5);
    EXPECT_EQ(draft.part, "null");
    ASSERT_EQ(draft.layers.size(), 2u);
    EXPECT_EQ(draft.layers[0]->name(), "layer_0");
    EXPECT_EQ(draft.layers[1]->name(), "top");
}

}  // namespace
