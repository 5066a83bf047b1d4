#include "host/services/ui/ui_layer.h"

#include <algorithm>

#include "engine/core/launch_resets.h"
#include "engine/core/object.h"
#include "engine/ui/anchor.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"
#include "host/core/app_config.h"
#include "host/services/ui/ui_window.h"
#include "host/services/ui/window_manager.h"

namespace Tavrin::UI {

namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Add("UILayer", &UILayer::Reset);

}  // namespace
namespace {

/// Keeps its canvas scaled so that the reference resolution fits the screen, as the screen changes.
class CanvasScaler : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CanvasScaler";

private:
    void OnCreate() override { Fit(); }
    void OnLateUpdate() override { Fit(); }

    void Fit() {
        // The interface is always kHeight units high, so only a screen narrower than the reference shrinks
        // it.
        const engine::Vec2 screen = engine::ui::Root::size();
        const engine::Vec2 reference = UILayer::reference_resolution();
        const float fit = std::min(screen.x / reference.x, screen.y / reference.y) * reference.y / screen.y;
        object().SetLocalScale(engine::Vec3(fit, fit, 1));
        // Scaled down, the canvas still spans the whole screen, for windows that stretch over it.
        if (const auto area = object().GetComponent<engine::ui::Widget>()) area->SetSize(screen / fit);
    }
};

}  // namespace

engine::Vec2 UILayer::reference_resolution() {
    const auto config = AppConfig::instance();
    if (!config) return {1920, 1080};
    const auto& [width, height] = config->gameOptions.screneSize;
    return {width, height};
}

engine::Object& UILayer::Canvas(int depth) {
    if (const auto found = layers.find(depth); found != layers.end() && found->second) return *found->second;
    engine::Object& canvas = engine::Object::Create("Canvas");
    canvas.SetLayer(engine::Layer::kUi);
    const WindowManager& manager = WindowManager::instance();
    canvas.AddComponent<engine::ui::Root>().camera = depth == 0 ? manager.camera : manager.topCamera;
    canvas.AddComponent<engine::ui::Panel>().SetDepth(depth);
    canvas.AddComponent<engine::ui::Widget>();
    canvas.AddComponent<CanvasScaler>();
    canvas.KeepAcrossScenes();
    layers[depth] = canvas;
    return canvas;
}

void UILayer::To(UIWindow& window, int depth) {
    const auto root = window.gameObject();
    if (!root) return;
    root->SetParent(Canvas(depth));
    root->SetLocalPosition({0, 0, 0});
    root->SetLocalEulerAngles({0, 0, 0});
    root->SetLocalScale({1, 1, 1});
    // A window stretched over its canvas fills it, whatever its template left around it.
    if (const auto anchor = root->GetComponent<engine::ui::Anchor>()) {
        anchor->SetMargin({});
        anchor->SetOffset({0, 0});
    }
}

void UILayer::Reset() { layers.clear(); }

}  // namespace Tavrin::UI
