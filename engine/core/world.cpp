/*
 * Runs the one world from construction through its frames to teardown. Work posted from outside,
 * scene loads included, waits in a locked queue until the next Tick. Destruction has two stages:
 * the graveyard runs the hooks of destroyed objects at several points, but frees the objects only
 * at the end of a frame.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/input.h"
#include "engine/core/scene_changes.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"

namespace engine {
namespace {

/// After a longer stall the fixed steps give up catching up.
constexpr float kMostFixedTimeOwed = 1;

World* current_world = nullptr;

}  // namespace

World::World() {
    if (current_world) throw std::logic_error("there is already a world");
    current_world = this;
    // The scale and target frame rate that an earlier world was given return to their defaults
    // too.
    Time::state_ = {};
}

World::~World() {
    // Newest first, and until hooks stop making more.
    while (!roots_.empty()) {
        roots_.back()->Destroy();
        graveyard_.FinalizeAll();
    }
    routines_.StopAll(kForever);
    EndFrame();
    posted_.clear();
    while (!services_.empty()) {
        // Taken off the list before it is destroyed, newest first. A service that another one asks
        // for in its constructor enters the list earlier, and so outlives it.
        const std::shared_ptr<void> last = std::move(services_.back().second);
        services_.pop_back();
    }
    // Kept until last, so that hooks and service destructors can still call Current.
    current_world = nullptr;
}

World& World::Current() {
    if (!current_world) throw std::logic_error("there is no world");
    return *current_world;
}

bool World::Exists() { return current_world != nullptr; }

void World::Tick(float real_delta, const std::function<void()>& draw) {
    Time::Advance(real_delta);
    RunPosted();
    on_frame_begin.Emit();
    Input::Current().BeginFrame();
    RunFixedSteps();
    // Components join the update lists here, after the fixed steps, so one that a scene load
    // creates gets its first fixed update in the next frame at the earliest.
    StartNewComponents();
    updates_.Run();
    routines_.ResumeDue();
    // What the updates created is posed before it is first drawn.
    StartNewComponents();
    animations_.Run();
    late_updates_.Run();
    on_before_draw.Emit();
    if (draw) Guard("drawing", draw);
    routines_.ResumeAtEndOfFrame();
    EndFrame();
}

void World::Post(std::function<void()> call) {
    const std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(call));
}

std::shared_ptr<const SceneLoad> World::LoadScene(std::string name) {
    const auto load = std::make_shared<SceneLoad>(SceneLoad{std::move(name)});
    ++scene_loads_waiting_;
    Post([this, load] {
        --scene_loads_waiting_;
        Guard("a scene load", [&] { SwapScene(load->name); });
        load->progress = 1;
        load->done = true;
    });
    return load;
}

Ref<Object> World::FindByName(std::string_view name) const {
    for (const auto& root : roots_) {
        if (const Ref<Object> found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

Ref<Object> World::FindByTag(std::string_view tag) const {
    Object* found = nullptr;
    for (const auto& root : roots_) {
        root->Visit(Search::kActive, [&](Object& object) {
            // The visit goes on after a match, so the check on `found` is what keeps the first.
            if (!found && object.tag() == tag) found = &object;
        });
        if (found) break;
    }
    return found;
}

void* World::FindService(std::type_index type) const {
    for (const auto& [known, service] : services_) {
        if (known == type) return service.get();
    }
    return nullptr;
}

void World::RunPosted() {
    std::vector<std::function<void()>> calls;
    {
        const std::lock_guard lock(posted_mutex_);
        // The calls run outside the lock, so one of them may call Post without a deadlock; what it
        // posts waits for the next frame.
        calls.swap(posted_);
    }
    for (const auto& call : calls) Guard("a posted call", call);
}

int SceneChanges::Current() { return World::Current().Service<SceneChanges>().count; }

void World::SwapScene(const std::string& name) {
    // The new tree is complete before any root is destroyed, so a missing or malformed file throws
    // while the old scene still stands.
    const std::unique_ptr<Object> scene = Templates::Take("scenes/" + name)->CopyTree();
    // Backwards, so that a root leaving the list does not shift those still to be visited.
    for (std::size_t i = roots_.size(); i-- > 0;) {
        if (!roots_[i]->kept_across_scenes()) roots_[i]->Destroy();
    }
    graveyard_.FinalizeAll();
    ++Service<SceneChanges>().count;

    std::vector<Ref<Object>> arrivals;
    for (auto& child : std::exchange(scene->children_, {}))
        arrivals.emplace_back(Object::Adopt(std::move(child), nullptr));
    // All arrivals are roots before the first hook runs, so hooks can find one another's objects.
    // An earlier hook may have destroyed a later arrival, hence the check.
    for (const Ref<Object>& arrival : arrivals) {
        if (arrival) arrival->RunCreationHooks();
    }
}

void World::RunFixedSteps() {
    // With nothing owed, a frame of 0.05 s runs two steps and carries about 0.01 over. A stall of
    // 3 s is cut to 1 s, about fifty steps.
    fixed_time_owed_ = std::min(fixed_time_owed_ + Time::delta(), kMostFixedTimeOwed);
    const float frame_delta = std::exchange(Time::state_.delta, Time::kFixedStep);
    for (; fixed_time_owed_ >= Time::kFixedStep; fixed_time_owed_ -= Time::kFixedStep) fixed_updates_.Run();
    Time::state_.delta = frame_delta;
}

void World::StartNewComponents() {
    // By index: a start hook may add components, which start in this same pass.
    for (std::size_t i = 0; i < awaiting_start_.size(); ++i) {
        Component* component = awaiting_start_[i].get();
        if (!component) continue;
        if (!component->running_) {
            // The queue is cleared below, so the flag must not go on claiming a place in it. A
            // component that does start keeps its flag.
            component->start_queued_ = false;
            continue;
        }
        // It joins all four lists whichever hooks it has; each list drops it once a run shows the
        // hook unused.
        for (UpdateList* list : {&fixed_updates_, &updates_, &animations_, &late_updates_})
            list->Add(*component);
        Guard("a start hook", [component] { component->OnStart(); });
    }
    awaiting_start_.clear();
}

void World::EndFrame() {
    graveyard_.FinalizeAll();
    routines_.Sweep();
    // The locals of those routines may have destroyed more objects as they went.
    graveyard_.FinalizeAll();
    routines_.Sweep();
    // Freed last, since routines swept above may still refer to destroyed objects as they unwind.
    graveyard_.Free();
}

}  // namespace engine
