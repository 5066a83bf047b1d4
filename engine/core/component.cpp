/*
 * Turns changes of a component's state into calls of its hooks. RefreshRunning compares the
 * present state with the one last told, so OnEnable and OnDisable alternate however often it is
 * called. Nothing is told before Create, and Finalize closes what was opened.
 */
#include "engine/core/component.h"

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    enabled_ = enabled;
    RefreshRunning();
}

void Component::Remove() {
    if (IsAlive()) World::Current().graveyard_.Bury(object_->Release(*this));
}

RoutineId Component::StartRoutine(Routine routine) {
    return World::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { World::Current().routines().Stop(id); }

void Component::StopAllRoutines() { World::Current().routines().StopAll(this); }

void Component::Create() {
    if (created_ || !IsAlive()) return;
    // Set before the hook, so that a nested Create returns at once.
    created_ = true;
    Guard("a creation hook", [this] { OnCreate(); });
    RefreshRunning();
}

void Component::RefreshRunning() {
    if (!created_ || !IsAlive()) return;
    running_ = enabled_ && object_->active_in_hierarchy();
    if (running_ == told_running_) return;
    // Recorded before the hook runs, as the hook may call SetEnabled and come back here.
    told_running_ = running_;
    if (running_ && !std::exchange(start_queued_, true)) World::Current().awaiting_start_.emplace_back(this);
    Guard("an activation hook", [this] { running_ ? OnEnable() : OnDisable(); });
}

void Component::Finalize() {
    // A second call, or one on a component that was never created, does nothing.
    if (!std::exchange(created_, false)) return;
    if (std::exchange(told_running_, false)) Guard("an activation hook", [this] { OnDisable(); });
    Guard("a destruction hook", [this] { OnDestroy(); });
}

}  // namespace engine
