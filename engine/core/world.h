#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/graveyard.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"
#include "engine/core/update_list.h"

namespace engine {

/// A scene on its way in.
struct SceneLoad {
    std::string name;
    float progress = 0;  ///< 1 once done, and from then on.
    bool done = false;   ///< Also after a failure, which is logged and leaves the old scene in place.
};

/// Owns every object and runs the frame. One exists at a time, on the main thread.
class World {
public:
    World();
    World(const World&) = delete;
    /// Destroys every object, with its hooks.
    ~World();

    /// Throws when there is none.
    static World& Current();
    static bool Exists();

    /// One frame: posted calls and scene loads; input; fixed steps; starts; updates; routines; animation;
    /// late updates; `draw`; end-of-frame routines; destruction.
    void Tick(float real_delta, const std::function<void()>& draw = {});

    /// At the start of each frame, before input: where services poll.
    Event<> on_frame_begin;
    /// After the late updates, whether or not the frame is drawn: where layout settles.
    Event<> on_before_draw;

    /// Runs `call` at the start of the next frame. The one operation that any thread may use.
    void Post(std::function<void()> call);

    /// At the start of the next frame, replaces all roots not kept across scenes by the children of the
    /// template "scenes/" + name.
    std::shared_ptr<const SceneLoad> LoadScene(std::string name);
    /// Whether a scene load waits for the next frame, which it will hold up while it builds the scene.
    bool scene_load_waiting() const { return scene_loads_waiting_ > 0; }

    /// Runs now the destruction hooks still owed to objects of this name.
    void FinishDestruction(std::string_view name) { graveyard_.FinalizeNamed(name); }

    int root_count() const { return static_cast<int>(roots_.size()); }
    Object& root(int index) const { return *roots_.at(index); }

    /// The first active object of that name, or with that tag, anywhere.
    Ref<Object> FindByName(std::string_view name) const;
    Ref<Object> FindByTag(std::string_view tag) const;

    template <class T>
    std::vector<Ref<T>> FindComponents(Search search = Search::kActive) const {
        std::vector<Ref<T>> found;
        for (const auto& root : roots_)
            root->Visit(search, [&](const Object& object) { object.Collect(found); });
        return found;
    }

    Scheduler& routines() { return routines_; }

    /// The world's one T, made on first use and destroyed after the last object: where a layer keeps its
    /// state.
    template <class T>
    T& Service() {
        if (void* known = FindService(typeid(T))) return *static_cast<T*>(known);
        auto service = std::make_shared<T>();
        services_.emplace_back(typeid(T), service);
        return *service;
    }

    /// Asks the program to end after this frame.
    void RequestQuit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

private:
    friend class Component;
    friend class Object;

    void* FindService(std::type_index type) const;
    void RunPosted();
    void SwapScene(const std::string& name);
    void RunFixedSteps();
    void StartNewComponents();
    void EndFrame();

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    Object::Siblings roots_;
    Graveyard graveyard_;
    Scheduler routines_;

    std::vector<Ref<Component>> awaiting_start_;
    UpdateList fixed_updates_{&Component::OnFixedUpdate};
    UpdateList updates_{&Component::OnUpdate};
    UpdateList animations_{&Component::OnAnimate};
    UpdateList late_updates_{&Component::OnLateUpdate};
    float fixed_time_owed_ = 0;

    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
    bool quit_requested_ = false;
    int scene_loads_waiting_ = 0;
};

}  // namespace engine
