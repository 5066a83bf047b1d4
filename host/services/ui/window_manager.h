#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/ref.h"
#include "engine/scene/camera.h"
#include "host/core/client_running.h"
#include "host/core/runnable.h"
#include "host/core/singleton.h"
#include "host/services/ui/ui_options.h"
#include "host/services/ui/ui_window.h"

namespace Tavrin::UI {

/// What the manager knows of a window class: its name, its options (re-read at each use, as the package root
/// may change) and how to make one.
struct WindowType {
    std::type_index type;
    std::string full_name;
    std::function<std::optional<UIOptions>()> options;
    std::function<std::shared_ptr<UIWindow>()> make;

    template <class T>
    static WindowType Of() {
        return {typeid(T), engine::TypeName(typeid(T)),
                [] {
                    if constexpr (requires { T::Options(); }) {
                        return std::optional<UIOptions>(T::Options());
                    } else {
                        return std::optional<UIOptions>();
                    }
                },
                []() -> std::shared_ptr<UIWindow> { return std::make_shared<T>(); }};
    }
};

using WindowTask = Execute::Runnable<std::shared_ptr<UIWindow>>;

/// Opens the launcher's windows by class, at most one open window per class, and keeps closed ones for reuse
/// when asked to. A window's template is a file under content/launcher/, named by its options' path.
class WindowManager : public Singleton<WindowManager> {
public:
    /// Makes the two cameras that the canvases are drawn over, in the host's camera stack, and keeps them and
    /// the scene's "EventSystem" across scenes. Lets templates name the interface's components.
    WindowManager();
    ~WindowManager();

    /// The open window of the class, else a cached one, else one made from its template; nothing when the
    /// template cannot be loaded. An open window is returned as it is, its parameters ignored.
    std::shared_ptr<UIWindow> GetOrOpen(const WindowType& type, const Parameters& parameters = {});
    template <class T>
    std::shared_ptr<T> GetOrOpen(const Parameters& parameters = {}) {
        return std::static_pointer_cast<T>(GetOrOpen(WindowType::Of<T>(), parameters));
    }
    /// The same as a task, with the waiting overlay up while the template loads; requests for one class share
    /// one load and one window.
    std::shared_ptr<WindowTask> GetOrOpenAsync(const WindowType& type, const Parameters& parameters = {});
    /// The same, yielding the window as its class.
    template <class T>
    std::shared_ptr<Execute::Runnable<std::shared_ptr<T>>> GetOrOpenAsync(const Parameters& parameters = {}) {
        const WindowType type = WindowType::Of<T>();
        return AsClass<T>(GetOrOpenAsync(type, parameters), type.full_name);
    }

    std::shared_ptr<UIWindow> GetUIView(std::type_index type) const;
    template <class T>
    std::shared_ptr<T> GetUIView() const {
        return std::static_pointer_cast<T>(GetUIView(typeid(T)));
    }
    /// Plays the closing animation, then caches or disposes the window; a window already closing is left to
    /// it.
    void RemoveUIView(const WindowType& type, bool isCache);
    template <class T>
    void RemoveUIView(bool isCache) {
        RemoveUIView(WindowType::Of<T>(), isCache);
    }
    /// Disposes every open window, then every cached one, without animations.
    void ClearAll();

    /// The steps that every open operation shares.
    void Reactive(const WindowType& type, const UIOptions& options, const std::shared_ptr<UIWindow>& window,
                  const Parameters& parameters);

    /// The template behind an options path, or nothing.
    static engine::Ref<engine::Object> LoadTemplate(const std::string& path);

    /// On "UI_Background", first in the stack: the depth-0 canvas is drawn over it, behind the scene.
    engine::Ref<engine::Camera> camera;
    /// On "UI_Camera", last in the stack: every other canvas is drawn over it.
    engine::Ref<engine::Camera> topCamera;

private:
    /// The window task's outcome, with the window as T. Requests for one class share one such task, under
    /// the class's full name.
    template <class T>
    static std::shared_ptr<Execute::Runnable<std::shared_ptr<T>>> AsClass(std::shared_ptr<WindowTask> task,
                                                                          const std::string& key) {
        using Typed = Execute::Runnable<std::shared_ptr<T>>;
        if (task->CheckCompleted()) {
            if (task->exception())
                return Client::Running::FromException<std::shared_ptr<T>>(task->exception());
            return Client::Running::FromResult(std::static_pointer_cast<T>(task->result()));
        }
        std::shared_ptr<Typed> typed;
        if (Client::Running::TryGetOrCreate(key, typed)) {
            if (typed && !typed->CheckCompleted()) return typed;
            // A finished one lingers a moment in the registry.
            Execute::RunnableManager::instance().runnables.erase(key);
            Client::Running::TryGetOrCreate(key, typed);
        }
        typed->Execute([task, self = typed.get()] { return Deliver<T>(task, self); });
        return typed;
    }
    template <class T>
    static engine::Routine Deliver(std::shared_ptr<WindowTask> task,
                                   Execute::Runnable<std::shared_ptr<T>>* typed) {
        co_await task->Waitting();
        if (task->exception())
            typed->SetResult(task->exception());
        else
            typed->SetResult(std::static_pointer_cast<T>(task->result()));
    }

    UIOptions Require(const WindowType& type) const;
    void Complete(std::type_index type, bool isCache);
    static engine::Routine LoadAsync(std::shared_ptr<WindowTask> task, WindowType type, UIOptions options,
                                     Parameters parameters);

    std::map<std::type_index, std::shared_ptr<UIWindow>> viewList;
    std::map<std::type_index, std::shared_ptr<UIWindow>> cacheList;
    std::map<std::type_index, bool> closing_;
};

/// Scales the object from one size to another over the seconds along the curve, in scaled time, then calls
/// `done`; nothing more happens once the object is gone.
void AnimateScale(engine::Ref<engine::Object> target, engine::Vec3 from, engine::Vec3 to, float seconds,
                  int curve, std::function<void()> done = nullptr);

/// Lets launcher templates carry the components of the launcher's own widgets, such as its touch stick. Call
/// it before the templates load.
void RegisterWindowComponents();

}  // namespace Tavrin::UI
