#include "host/boot/scene_load_runnable.h"

#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "host/boot/loading_window.h"
#include "host/core/client_running.h"
#include "host/core/runnable_extension.h"
#include "host/services/ui/client_window_views.h"
#include "host/services/ui/ui_extension.h"

namespace Tavrin::Resource {
namespace {

constexpr int kWhole = 100;
/// Where the engine holds a load back until it may come in.
constexpr int kHeld = 90;
constexpr float kShownAfterwards = 1;

}  // namespace

std::shared_ptr<SceneLoadRunnable> SceneLoadRunnable::Create(const std::string& name) {
    std::shared_ptr<SceneLoadRunnable> task;
    if (Client::Running::TryGetOrCreate(name, task)) return task;
    const auto window = Client::Window::GetOrOpen<UI::LoadingWindow>();
    if (window) {
        UI::UIExtension::SetText(window.get(), "text", "Loading [" + name + "] Scene...");
        task->_progress_callback = [weak = std::weak_ptr(window)](float value) {
            if (const auto open = weak.lock()) open->UpdateSliderValue(value);
        };
    }
    Execute::RunnableExtension::Execute(
        task, [name](std::shared_ptr<SceneLoadRunnable> self) { return LoadScene(self, name); });
    task->Execute([]() -> engine::Routine {
        Client::Window::CloseView<UI::LoadingWindow>();
        co_return;
    });
    return task;
}

void SceneLoadRunnable::Report(int shown) const {
    if (_progress_callback) _progress_callback(static_cast<float>(shown) / kWhole);
}

engine::Routine SceneLoadRunnable::LoadScene(std::shared_ptr<SceneLoadRunnable> task, std::string name) {
    // Building the scene's template is the engine's share of the load, after which it is held back.
    try {
        engine::Templates::Require("scenes/" + name);
    } catch (...) {
        // No scene to come in: the world keeps the one it has.
        task->SetResult(std::current_exception());
        co_return;
    }
    int shown = 0;
    for (const int target : {kHeld, kWhole}) {
        while (shown < target) {
            task->Report(++shown);
            co_await engine::NextFrame();
        }
    }
    engine::World::Current().LoadScene(name);
    co_await engine::Seconds(kShownAfterwards);
}

}  // namespace Tavrin::Resource
