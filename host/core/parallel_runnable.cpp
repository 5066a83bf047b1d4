/*
 * Runs a task's steps side by side as separate coroutines, then its finishing steps in turn.
 * RunAll starts a RunSide for each step and polls CheckCompleted once a frame; RunSide copies a
 * step's failure to the task. The coroutines are static and take the task as a shared pointer, so
 * it outlives their waits.
 */
#include "host/core/parallel_runnable.h"

#include <algorithm>

#include "host/core/runnable_manager.h"

namespace Tavrin::Execute {

Runnable<>& ParallelRunnable::Execute(RoutineFactory step) {
    auto added = std::make_shared<Running>(std::move(step));
    // Listed before it starts, so CheckCompleted already counts it as unfinished.
    untils.push_back(added);
    if (started_)
        FrameHub::OnStartCoroutine(
            RunSide(std::static_pointer_cast<ParallelRunnable>(shared_from_this()), added));
    return *this;
}

ParallelRunnable& ParallelRunnable::DoFinish(RoutineFactory step) {
    finishs.push_back(std::make_shared<Running>(std::move(step)));
    return *this;
}

// A step not yet started counts as unfinished, a failed or cancelled one as over. Without steps
// the answer is true.
bool ParallelRunnable::CheckCompleted() const {
    if (state_ == RunState::Completed || state_ == RunState::Canceled) return true;
    return std::ranges::none_of(untils, [](const auto& step) {
        return step->state() == RunState::None || step->state() == RunState::Running;
    });
}

engine::Routine ParallelRunnable::OnStartRunnig(std::shared_ptr<Running> step) {
    if (!step) co_return;
    engine::Routine run = step->Runnable();
    co_await run;
    // Frees the factory and its captures; the state and failure stay readable for RunSide.
    step->Dispose();
}

engine::Routine ParallelRunnable::RunSide(std::shared_ptr<ParallelRunnable> task,
                                          std::shared_ptr<Running> step) {
    engine::Routine run = OnStartRunnig(step);
    co_await run;
    // As in a task of steps in turn, a step whose routine failed fails the task; recorded as the step
    // ends, before any waiter sees the steps over.
    if (step->failure()) task->exception_ = step->failure();
}

engine::Routine ParallelRunnable::DoRunning() {
    return RunAll(std::static_pointer_cast<ParallelRunnable>(shared_from_this()));
}

engine::Routine ParallelRunnable::RunAll(std::shared_ptr<ParallelRunnable> task) {
    task->started_ = true;
    // A copy, because Execute starts later additions itself: walking the live list could start one
    // twice.
    const auto steps = task->untils;
    for (const auto& step : steps) FrameHub::OnStartCoroutine(RunSide(task, step));
    while (!task->CheckCompleted()) co_await engine::NextFrame();
    while (!task->finishs.empty()) {
        const std::shared_ptr<Running> step = task->finishs.front();
        // Taken off before it runs, so a finishing step may queue another and the loop picks it
        // up.
        task->finishs.pop_front();
        engine::Routine run = OnStartRunnig(step);
        co_await run;
    }
    task->state_ = RunState::Completed;
    task->enumerator_ = engine::RoutineId::kNone;
    RemoveFromRegistry(task->name(), task.get());
}

// Running steps are not stopped; their coroutines hold them.
void ParallelRunnable::Dispose() {
    untils.clear();
    finishs.clear();
}

}  // namespace Tavrin::Execute

#include "host/core/runnable_extension.h"

namespace Tavrin::Execute::ParallelRunnableExtension::detail {

engine::Routine LoggedOnly(std::function<void()> call) {
    Client::Console::Guarded(call);
    co_return;
}

}  // namespace Tavrin::Execute::ParallelRunnableExtension::detail
