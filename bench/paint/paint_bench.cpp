// What painting a part costs: a stamp shown on screen, an undo, a draft written and read.

#include <memory>
#include <vector>

#include "bench/support/report.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/desktop/platform.h"
#include "engine/ui/root.h"
#include "engine/ui/texture.h"
#include "host/avatar/paint/drawing_data.h"
#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/layer_composite.h"
#include "host/avatar/paint/render_target_extension.h"
#include "host/avatar/paint/saved_painting.h"

namespace {

using namespace Tavrin::Paint;
namespace GOE = Tavrin::GameObjectExtension;

constexpr int kSide = 1024;
constexpr float kStampWidth = 64;  // a radius of 32
constexpr int kStrokes = 200;
constexpr int kDraftLayers = 5;

/// A part's texture with one layer over it, shown on screen as the part shows it.
struct Part {
    Part()
        : original(kSide, kSide, "original"),
          render(kSide, kSide, "render"),
          layer(std::make_shared<DrawingData>(kSide, kSide, "layer_0")) {
        for (engine::Pixel& pixel : original.image->pixels) pixel = {180, 200, 230, 255};
        engine::Object& screen = engine::Object::Create("screen");
        screen.AddComponent<engine::ui::Root>();
        auto& texture = engine::Object::Create("part", screen).AddComponent<engine::ui::Texture>();
        texture.SetSize({800, 800});
        texture.SetImage(render.shown());
        // A pixel rewritten before every measured frame, so that each is drawn whole rather than kept from
        // the last: a stroke then costs what it adds, not the redraw of a screen that stood still.
        auto& beat = engine::Object::Create("beat", screen).AddComponent<engine::ui::Texture>();
        beat.SetSize({1, 1});
        beat.SetImage(beat_);
        Composite();
    }

    void Beat() {
        beat_->at(0, 0).r ^= 1;
        beat_->Changed();
    }

    void Composite() { composite.Apply(render, original, {layer}); }

    Texture2D original;
    engine::RenderTarget render;
    std::shared_ptr<DrawingData> layer;
    LayerComposite composite;

private:
    std::shared_ptr<engine::Image> beat_ = std::make_shared<engine::Image>(1, 1);
};

/// Stamp, composite and upload, against the same frame drawn with the part unchanged.
double StrokeMilliseconds(Part& part, engine::desktop::Platform& platform) {
    // Each stroke against the frame just before it, so that what the machine's load does to both cancels.
    std::vector<double> added;
    for (int i = 0; i < kStrokes; ++i) {
        const double still = bench::Milliseconds([&] {
            part.Beat();
            platform.Draw();
        });
        const double stroke = bench::Milliseconds([&] {
            part.Beat();
            part.layer->Drawing(0.1f + 0.8f * static_cast<float>(i) / kStrokes, 0.5f);
            part.Composite();
            platform.Draw();
        });
        added.push_back(stroke - still);
    }
    return bench::Percentile(added, 50);
}

double UndoMilliseconds(Part& part) {
    for (int i = 0; i < static_cast<int>(DrawingRecord::kMostSteps); ++i) {
        DrawingRecord::Start(part.layer->shared_texture());
        part.layer->Drawing(0.05f + 0.09f * static_cast<float>(i), 0.3f);
        DrawingRecord::Ended(part.layer->texture());
    }
    std::vector<double> undos;
    for (int round = 0; round < 10; ++round) {
        for (std::size_t i = 0; i < DrawingRecord::kMostSteps; ++i) {
            undos.push_back(bench::Milliseconds([&] {
                DrawingRecord::Backup();
                part.Composite();
            }));
        }
        for (std::size_t i = 0; i < DrawingRecord::kMostSteps; ++i) DrawingRecord::Forwad();
    }
    return bench::Percentile(undos, 50);
}

double DraftMegabytesPerSecond() {
    SavedPainting draft{5, R"({"id":"bench"})", {}};
    for (int i = 0; i < kDraftLayers; ++i) {
        auto layer = std::make_shared<DrawingData>(kSide, kSide, "layer_" + std::to_string(i));
        for (int s = 0; s < 20; ++s)
            layer->Drawing(0.05f * static_cast<float>(s), 0.1f * static_cast<float>(i));
        draft.layers.push_back(layer);
    }
    double bytes = 0;
    const double milliseconds = bench::MeanMilliseconds([&] {
        const std::vector<unsigned char> written = draft.Write();
        const SavedPainting read = SavedPainting::Read(written);
        bytes = static_cast<double>(written.size());
        if (read.layers.size() != draft.layers.size()) throw std::logic_error("the draft lost layers");
    });
    return bytes / 1e6 / (milliseconds / 1000);
}

}  // namespace

int main() {
    engine::Log::SetSink(nullptr);
    engine::World world;
    engine::desktop::Platform platform({.width = 960, .height = 540, .off_screen = true});
    DrawingSetting::instance().Initialized();
    DrawingSetting::instance().SetBrushWidth(kStampWidth);
    Part part;
    bench::Report("paint_stroke_ms", StrokeMilliseconds(part, platform), "ms");
    bench::Report("undo_ms", UndoMilliseconds(part), "ms");
    bench::Report("draft_roundtrip_mb_s", DraftMegabytesPerSecond(), "MB/s");
}
