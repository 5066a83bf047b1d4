/*
 * Opens, reuses and closes windows, keyed by their class. An open window sits in `viewList` and a
 * closed one kept for reuse in `cacheList`; both the immediate and the task-based opening end in
 * Reactive, which moves the window into `viewList` and shows it. Closing goes through
 * RemoveUIView, which may play an animation first, and ends in Complete, which caches or disposes
 * the window. Routines advance over frames, so code that resumes after a wait looks the state up
 * again.
 */
#include "host/services/ui/window_manager.h"

#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/root.h"
#include "host/core/client_console.h"
#include "host/core/client_game.h"
#include "host/core/client_running.h"
#include "host/core/frame_hub.h"
#include "host/core/runnable_extension.h"
#include "host/core/runnable_manager.h"
#include "host/services/ui/standard_windows.h"
#include "host/services/ui/touch_object.h"
#include "host/services/ui/ui_bind_data.h"
#include "host/services/ui/ui_layer.h"

namespace Tavrin::UI {
namespace {

constexpr float kAnimationSeconds = 0.3f;
/// Where the launcher's window templates live among the content.
constexpr std::string_view kTemplateFolder = "launcher/";
constexpr const char* kLoadingText = "请稍等...";
constexpr const char* kAnimatedChild = "root";
constexpr const char* kBackgroundCamera = "UI_Background";
constexpr const char* kTopCamera = "UI_Camera";
constexpr const char* kEventSystem = "EventSystem";

engine::Routine ScaleRoutine(engine::Ref<engine::Object> target, engine::Vec3 from, engine::Vec3 to,
                             float seconds, int curve, std::function<void()> done) {
    if (!target) co_return;
    target->SetLocalScale(from);
    for (float elapsed = 0; elapsed < seconds;) {
        co_await engine::NextFrame();
        // The object can be destroyed while the routine is suspended, so it is tested after each
        // wait; `done` is then not called.
        if (!target) co_return;
        elapsed += engine::Time::delta();
        const float blend = EaseCurve(curve, elapsed / seconds);
        // Linear mix of the two sizes: from 0 to 1, a blend of 0.25 gives a scale of 0.25.
        target->SetLocalScale(from + (to - from) * blend);
    }
    if (done) done();
}

}  // namespace

void AnimateScale(engine::Ref<engine::Object> target, engine::Vec3 from, engine::Vec3 to, float seconds,
                  int curve, std::function<void()> done) {
    FrameHub::OnStartCoroutine(ScaleRoutine(target, from, to, seconds, curve, std::move(done)));
}

void RegisterWindowComponents() { engine::Templates::Register<TouchObject, UIBindData>(); }

WindowManager::WindowManager() {
    engine::ui::RegisterComponents();
    // Both cameras see the interface layer alone and draw as overlays; they outlive scene changes
    // because the manager holds on to them.
    const auto make_camera = [](const char* name) {
        engine::Camera& made = engine::Object::Create(name).AddComponent<engine::Camera>();
        made.layers = engine::MaskOf(engine::Layer::kUi);
        made.overlay = true;
        made.object().KeepAcrossScenes();
        return engine::Ref<engine::Camera>(made);
    };
    camera = make_camera(kBackgroundCamera);
    topCamera = make_camera(kTopCamera);
    Client::Game::AddGlobalCamera(CameraSort::Background, camera);
    Client::Game::AddGlobalCamera(CameraSort::UICamera, topCamera);
    // The engine takes pointer input by itself; the object stands for it, as scenes expect one.
    engine::Ref<engine::Object> events = engine::World::Current().FindByName(kEventSystem);
    // An object that the scene already brought is reused, so a second one is made only when none
    // is found.
    if (!events) events = engine::Object::Create(kEventSystem);
    events->KeepAcrossScenes();
}

WindowManager::~WindowManager() = default;

engine::Ref<engine::Object> WindowManager::LoadTemplate(const std::string& path) {
    // Template names carry no ending: "login.prefab" is looked up as "launcher/login".
    std::string name = path.ends_with(UIOptions::kExtension)
                           ? path.substr(0, path.size() - UIOptions::kExtension.size())
                           : path;
    const auto prototype = engine::Templates::Find(std::string(kTemplateFolder) + name);
    if (!prototype) return nullptr;
    // Each window gets its own copy, so changes to it leave the prototype as it was for the next
    // one.
    engine::Object& instance = prototype->Clone();
    return instance;
}

UIOptions WindowManager::Require(const WindowType& type) const {
    auto options = type.options();
    // A class without a static `Options()` ends up here, since WindowType::Of then yields an empty
    // optional.
    if (!options) throw std::runtime_error("Not find UIOptions Attribute with the " + type.full_name);
    return *options;
}

std::shared_ptr<UIWindow> WindowManager::GetOrOpen(const WindowType& type, const Parameters& parameters) {
    // Read before the lists are searched, so a class without options throws even if nothing would
    // have to be loaded.
    const UIOptions options = Require(type);
    if (const auto open = viewList.find(type.type); open != viewList.end()) {
        Client::Console::WriteLine("already exsit window");
        return open->second;
    }
    std::shared_ptr<UIWindow> window;
    if (const auto cached = cacheList.find(type.type); cached != cacheList.end()) {
        window = cached->second;
    } else {
        const auto root = LoadTemplate(options.path);
        // Returns before a window is made or listed, so a later call can try the load again.
        if (!root) {
            Client::Console::WriteError("Load Window Prefab Failurefuly:" + options.path);
            return nullptr;
        }
        window = type.make();
        window->set_gameObject(root);
    }
    Reactive(type, options, window, parameters);
    return window;
}

void WindowManager::Reactive(const WindowType& type, const UIOptions& options,
                             const std::shared_ptr<UIWindow>& window, const Parameters& parameters) {
    // Keeps the class out of both lists at once; for a newly made window there is usually nothing
    // to erase.
    cacheList.erase(type.type);
    window->set_name(options.name);
    // Listed before Awake and Enable run, so code called from them already finds the window
    // through GetUIView.
    viewList[type.type] = window;
    window->Awake(parameters);
    window->Enable();
    UILayer::To(*window, options.layer);
    if (options._opened != Curve::kZero)
        AnimateScale(window->GetChild(kAnimatedChild), engine::Vec3(0), engine::Vec3(1), kAnimationSeconds,
                     options._opened);
}

std::shared_ptr<WindowTask> WindowManager::GetOrOpenAsync(const WindowType& type,
                                                          const Parameters& parameters) {
    const UIOptions options = Require(type);
    // An open or cached window needs no load, so the caller gets a finished task and the waiting
    // overlay stays down.
    if (const auto open = viewList.find(type.type); open != viewList.end())
        return Client::Running::FromResult<std::shared_ptr<UIWindow>>(open->second);
    if (const auto cached = cacheList.find(type.type); cached != cacheList.end()) {
        const auto window = cached->second;
        Reactive(type, options, window, parameters);
        return Client::Running::FromResult<std::shared_ptr<UIWindow>>(window);
    }
    std::shared_ptr<WindowTask> task;
    // "A::B::Login" gives "Login". Without a colon `rfind` returns npos, adding 1 wraps to 0, and
    // the whole name is kept.
    const std::string key = type.full_name.substr(type.full_name.rfind(':') + 1);  // The class's simple name.
    if (Client::Running::TryGetOrCreate(key, task)) {
        // An unfinished task means a load is under way; this request joins it instead of starting
        // a second one.
        if (!task->CheckCompleted()) return task;
        // A finished task lingers a moment in the registry; its window has been closed since.
        Execute::RunnableManager::instance().runnables.erase(key);
        Client::Running::TryGetOrCreate(key, task);
    }
    Windows::Wait(kLoadingText, Windows::kNoTimeOut);
    // The type, options and parameters are captured by value because the load goes on after this
    // call has returned.
    Execute::RunnableExtension::Execute(task, [type, options, parameters](std::shared_ptr<WindowTask> self) {
        return LoadAsync(self, type, options, parameters);
    });
    return task;
}

engine::Routine WindowManager::LoadAsync(std::shared_ptr<WindowTask> task, WindowType type, UIOptions options,
                                         Parameters parameters) {
    co_await engine::NextFrame();  // Templates build at once; the window still arrives as a task would.
    WindowManager& manager = instance();
    const auto root = LoadTemplate(options.path);
    if (!root) {
        Client::Console::WriteLine("加载[" + options.path + "]失败");
        // The failure travels inside the task, where waiting code reads it from `exception()`, as
        // AsClass and Deliver do.
        task->SetResult(std::make_exception_ptr(
            std::runtime_error("Object reference not set to an instance of an object.")));
        Windows::CloseWait();
        co_return;
    }
    // A window of the class opened at once meanwhile wins; the spare is destroyed.
    if (const auto open = manager.viewList.find(type.type); open != manager.viewList.end()) {
        // Destroyed directly, since no UIWindow owns this root yet and no close callbacks exist
        // for it.
        root->DestroyNow();
        task->SetResult(open->second);
        Windows::CloseWait();
        co_return;
    }
    auto window = type.make();
    window->set_gameObject(root);
    // Runs before the result is set, so whoever waits on the task receives a window that is
    // already listed and enabled.
    manager.Reactive(type, options, window, parameters);
    task->SetResult(window);
    Windows::CloseWait();
}

std::shared_ptr<UIWindow> WindowManager::GetUIView(std::type_index type) const {
    const auto open = viewList.find(type);
    return open == viewList.end() ? nullptr : open->second;
}

void WindowManager::RemoveUIView(const WindowType& type, bool isCache) {
    const auto open = viewList.find(type.type);
    // The lookup adds a false entry for a class not seen before; Complete erases it again.
    if (open == viewList.end() || closing_[type.type]) return;
    const UIOptions options = Require(type);
    const auto animated = open->second->GetChild(kAnimatedChild);
    // With no closing curve, or no child named "root" to scale, the window is finished within this
    // call.
    if (options._closed == Curve::kZero || !animated) return Complete(type.type, isCache);
    closing_[type.type] = true;
    // Captures the class rather than the window, so Complete works on what the list holds when the
    // animation ends.
    AnimateScale(animated, engine::Vec3(1), engine::Vec3(0), kAnimationSeconds, options._closed,
                 [type = type.type, isCache] { instance().Complete(type, isCache); });
}

void WindowManager::Complete(std::type_index type, bool isCache) {
    closing_.erase(type);
    const auto open = viewList.find(type);
    // ClearAll may have emptied the list while the closing animation ran.
    if (open == viewList.end()) return;
    // This shared pointer keeps the window alive through its own callbacks, even if one of them
    // takes it off the list.
    const auto window = open->second;
    if (isCache) {
        cacheList[type] = window;
        window->Disable();
    } else {
        window->Dispose();
    }
    // Erased by key, not through `open`: callbacks run by Disable or Dispose may have changed the
    // map and left that iterator invalid.
    viewList.erase(type);
}

void WindowManager::ClearAll() {
    // Loops over copies because close callbacks can open or remove windows, which would alter the
    // lists during the walk.
    for (const auto& [type, window] : std::map(viewList)) window->Dispose();
    for (const auto& [type, window] : std::map(cacheList)) window->Dispose();
    viewList.clear();
    cacheList.clear();
    closing_.clear();
}

}  // namespace Tavrin::UI
