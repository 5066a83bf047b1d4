#include "host/core/runnable.h"

#include "host/core/runnable_manager.h"

namespace Tavrin::Execute {

engine::Routine Running::Runnable() { return Run(shared_from_this()); }

engine::Routine Running::Run(std::shared_ptr<Running> step) {
    if (step->state_ != RunState::None) co_return;
    step->state_ = RunState::Running;
    step->enumerator_ = FrameHub::OnStartCoroutine(Body(step, step->func_()));
    while (!step->ended_ && step->state_ == RunState::Running) co_await engine::NextFrame();
    if (step->state_ == RunState::Running) step->state_ = RunState::Completed;
    step->enumerator_ = engine::RoutineId::kNone;
}

engine::Routine Running::Body(std::shared_ptr<Running> step, engine::Routine routine) {
    // A step that throws fails its task, which goes on with its next step.
    try {
        co_await routine;
    } catch (...) {
        step->failure_ = std::current_exception();
    }
    step->ended_ = true;
}

void Running::Cancel() {
    if ((state_ == RunState::None || state_ == RunState::Running) &&
        enumerator_ != engine::RoutineId::kNone) {
        state_ = RunState::Canceled;
        FrameHub::OnStopCoroutine(enumerator_);
    }
}

bool Running::TryCancel() {
    Cancel();
    return state_ == RunState::Canceled;
}

void Running::Dispose() {
    enumerator_ = engine::RoutineId::kNone;
    func_ = nullptr;
}

// A task run again after it left the registry must not take a later task of its key with it.
void RemoveFromRegistry(const std::string& key, const IRunning* task) {
    RunnableManager& registry = RunnableManager::instance();
    const auto found = registry.runnables.find(key);
    if (found != registry.runnables.end() && found->second.get() == task) registry.Remove(key);
}

}  // namespace Tavrin::Execute
