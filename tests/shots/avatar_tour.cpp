#include <map>
#include <numeric>

#include "engine/scene/camera.h"
#include "engine/ui/label.h"
#include "host/avatar/avatar_instance.h"
#include "host/avatar/camera/camera_ctrl.h"
#include "host/avatar/demo/avatar_example.h"
#include "host/avatar/drawing/drawing_instance.h"
#include "host/avatar/event_names.h"
#include "host/avatar/paint/drawing_record.h"
#include "host/avatar/paint/drawing_setting.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/game_object_extension.h"
#include "host/core/language_setting.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

namespace EventNames = Tavrin::Avatar::EventNames;
/// For what comes over the network, which runs in real time while frames run as fast as they can: seconds of
/// game time, which pass far faster.
constexpr float kNetworkPatience = 3600;
namespace Text = Tavrin::Avatar::Demo::Text;
using Tavrin::Paint::DrawingInstance;

std::string Report() {
    return engine::World::Current().FindByName("report")->Get<engine::ui::Label>().text();
}

std::string Say(int text) { return Tavrin::Client::Language::Get(text); }

std::shared_ptr<Tavrin::Paint::ElementDrawing> Painting() { return DrawingInstance::instance().drawing; }

/// What the painted part shows.
std::vector<engine::Pixel> Shown() { return Painting()->render()->image().pixels; }

std::uint64_t Sum(const std::vector<engine::Pixel>& pixels) {
    return std::accumulate(pixels.begin(), pixels.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const engine::Pixel& pixel) {
                               return sum + pixel.r + pixel.g + pixel.b + pixel.a;
                           });
}

/// The demonstration scene as a player walks it: a skeleton dressed in the published parts and merged, a part
/// painted with every brush in up to five layers, undone and redone, saved as a draft, reopened, published.
class AvatarTour : public Tour {
protected:
    AvatarTour() { options_.scene = "avatar_demo"; }

    /// Hears what the editor announces from now on.
    void Listen() {
        for (const char* event :
             {EventNames::SAVED_GRAFFITI_DATA_COMPLETED, EventNames::IMPORT_GRAFFITI_DATA_COMPLETED,
              EventNames::PUBLISHING_GRAFFITI_COMPLETED, EventNames::EXPORT_AVATAR_CONFIG_COMPLATED}) {
            Tavrin::Client::Events::Register(
                event, Tavrin::Client::Events::Callback(
                           [heard = heard_, event](Tavrin::Value data) { (*heard)[event] = data.ToText(); }));
        }
    }

    /// Until the editor has announced the event, which may have come already; gives its data and forgets it.
    std::string WaitFor(const char* event) {
        game().WaitUntil(
            event, [&] { return heard_->contains(event); }, kNetworkPatience);
        return heard_->extract(event).mapped();
    }

    std::shared_ptr<std::map<std::string, std::string>> heard_ =
        std::make_shared<std::map<std::string, std::string>>();

    /// Where on the screen the painted part's middle is, moved by a share of its size.
    engine::Vec2 OnPart(engine::Vec2 shift) {
        const auto box = Tavrin::GameObjectExtension::GetBoundingBox(Painting()->gameObject());
        const engine::Vec3 point = box.centre() + engine::Vec3(shift.x, shift.y, 0) * (box.most - box.least);
        return engine::Vec2(engine::Camera::Main()->WorldToScreenPoint(point));
    }

    /// A press on the part, dragged a little and let go: one step of the history.
    void Stroke(engine::Vec2 shift) {
        using Phase = engine::PointerEvent::Phase;
        const engine::Vec2 from = OnPart(shift);
        game().Point(Phase::kDown, from);
        game().Point(Phase::kMove, from + engine::Vec2(6, 4));
        game().Point(Phase::kMove, from + engine::Vec2(12, 8));
        game().Point(Phase::kUp, from + engine::Vec2(12, 8));
    }

    void Brush(const char* name) { game().Click(std::string("Drawing/brushes/") + name); }
};

TEST_F(AvatarTour, APartIsPaintedSavedReopenedAndPublished) {
    Driver& game = Launch();
    game.Wait("CanvasInfo");
    Listen();
    Shot("avatar_demo_start");

    for (const char* skeleton : {"boy", "girl"}) {
        game.Click(std::string("buttons/") + skeleton);
        game.WaitUntil(
            "the avatar merged", [&] { return Report() == Say(Text::kMerged); }, kNetworkPatience);
        EXPECT_TRUE(Tavrin::Avatar::AvatarInstance::instance().avatar->skinned);
        Shot(std::string("avatar_demo_") + skeleton);
    }

    game.Click("buttons/paint_body");
    game.Wait("Drawing", kNetworkPatience);
    game.WaitUntil(
        "the part to paint", [] { return Painting() != nullptr; }, kNetworkPatience);
    EXPECT_EQ(Tavrin::Avatar::CameraCtrl::instance().state(), Tavrin::Avatar::ControllerState::Pen);
    const std::vector<engine::Pixel> unpainted = Shown();

    // Every brush leaves its mark, each a step of its own.
    std::vector<std::vector<engine::Pixel>> steps = {unpainted};
    game.Click("buttons/colour");
    for (const auto& [brush, shift] : {std::pair{"pen", engine::Vec2(0, 0.1f)},
                                       {"brush", engine::Vec2(0.1f, -0.1f)},
                                       {"rubber", engine::Vec2(0, 0.1f)},
                                       {"bucket", engine::Vec2(0, 0)},
                                       {"drag", engine::Vec2(0, 0)}}) {
        // The bucket colours what is painted, in another colour.
        if (brush == std::string_view("bucket")) game.Click("buttons/colour");
        Brush(brush);
        Stroke(shift);
        EXPECT_NE(Shown(), steps.back()) << brush << " changed nothing";
        steps.push_back(Shown());
    }
    Shot("avatar_demo_painted");

    // Back step by step to the unpainted part, and forward again, pixel for pixel.
    for (std::size_t i = steps.size() - 1; i > 0; --i) {
        game.Click("Drawing/undo");
        game.WaitUntil("a step undone", [&] { return Shown() == steps[i - 1]; });
    }
    EXPECT_EQ(Sum(Shown()), Sum(unpainted));
    game.Click("Drawing/Toggle");
    EXPECT_EQ(game.Text("Drawing/undo/Label"), Say(Text::kRedo));
    for (std::size_t i = 1; i < steps.size(); ++i) {
        game.Click("Drawing/undo");
        game.WaitUntil("a step redone", [&] { return Shown() == steps[i]; });
    }
    game.Click("Drawing/Toggle");
    EXPECT_EQ(game.Text("Drawing/undo/Label"), Say(Text::kUndo));

    // Up to five layers; the sixth is refused. New ones go under the painted one, which the list picks again.
    for (int i = 0; i < 5; ++i) game.Click("Drawing/layer_buttons/new_layer");
    game.WaitUntil("the layer limit", [] { return Report() == Say(Text::kLayerLimit); });
    ASSERT_EQ(Painting()->layers.size(), 5u);
    const std::string top = Painting()->layers.back()->name();
    game.Click("Drawing/layers");
    Shot("avatar_demo_layers");
    // The open list hides each tool above the layers wholly or not at all.
    for (const char* tool : {"brushes/pen", "brushes/brush", "brushes/rubber", "brushes/bucket",
                             "brushes/drag", "undo", "Toggle"}) {
        const std::string path = std::string("Drawing/") + tool;
        EXPECT_TRUE(!Overlap(path, "Drawing/layers/list") || Within(path, "Drawing/layers/list")) << tool;
    }
    game.Click("Drawing/layers/list/view/rows/" +
               Tavrin::Client::Console::Format(Say(Text::kLayer), {std::string("1")}));
    game.WaitUntil("the painted layer chosen", [&] { return Painting()->current->name() == top; });
    game.Click("Drawing/layer_buttons/delete_layer");
    game.WaitUntil("the painted layer deleted", [&] { return Painting()->layers.size() == 4; });
    EXPECT_EQ(Shown(), unpainted) << "the strokes went with their layer";
    Brush("pen");
    Stroke({-0.1f, 0.2f});
    const std::vector<engine::Pixel> saved = Shown();
    EXPECT_NE(saved, unpainted);

    game.Click("Drawing/save");
    const engine::Json draft = engine::Json::parse(WaitFor(EventNames::SAVED_GRAFFITI_DATA_COMPLETED));
    EXPECT_EQ(draft["publish_status"], 2);
    game.WaitGone("Drawing");
    EXPECT_EQ(DrawingInstance::instance().drawing, nullptr);
    Shot("avatar_demo_saved");

    game.Click("buttons/reopen");
    WaitFor(EventNames::IMPORT_GRAFFITI_DATA_COMPLETED);
    game.Wait("Drawing", kNetworkPatience);
    EXPECT_EQ(Painting()->layers.size(), 4u);
    EXPECT_EQ(Shown(), saved) << "the draft paints the part as it was saved";
    Shot("avatar_demo_reopened");

    game.Click("Drawing/publish_painting");
    const engine::Json published = engine::Json::parse(WaitFor(EventNames::PUBLISHING_GRAFFITI_COMPLETED));
    EXPECT_EQ(published["publish_status"], 3);
    EXPECT_EQ(Report(), Say(Text::kPublished));
    Shot("avatar_demo_published");

    game.Click("Drawing/save");
    game.WaitGone("Drawing", kNetworkPatience);
    game.Click("buttons/publish");
    WaitFor(EventNames::EXPORT_AVATAR_CONFIG_COMPLATED);
    Shot("avatar_demo_exported");
}

}  // namespace
}  // namespace test
