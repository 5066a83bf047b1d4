/*
 * Runs a task as a queue of coroutine steps, one after another, on the frame loop. Execute appends
 * steps, the first wait moves the task from None to Running, and RunSteps then takes steps from
 * the front until none are left and marks the task Completed. After that, Linger has the task
 * taken out of the registry unless it has been put to work again.
 */
#pragma once

// The members of Runnable<T>, kept apart so that runnable.h reads as the interface.

#include "host/core/client_console.h"

namespace Tavrin::Execute {

/// Removes `task` from the registry, where it is still the task of its key.
void RemoveFromRegistry(const std::string& key, const IRunning* task);

template <class T>
Runnable<T>::Runnable() : taskList() {
    // shared_from_this needs an owning shared_ptr, which does not exist during construction, so
    // the first start is deferred. The callback reads the task through alive_ and gives up when
    // that holds null.
    FrameHub::Wait(kStartDelay, FrameHub::Callback(alive_.get(), [alive = alive_] {
                       IRunning* task = *alive;
                       if (!task) return;
                       auto self = std::static_pointer_cast<Runnable>(task->shared_from_this());
                       FrameHub::OnStartCoroutine(self->Waitting());
                   }));
}

template <class T>
Runnable<T>& Runnable<T>::Execute(RoutineFactory step) {
    taskList.push_back(std::make_shared<Running>(std::move(step)));
    // A running task reaches the added step in its loop, and one still in None is started by
    // WaitFor, so only a completed task needs a new coroutine.
    if (state_ == RunState::Completed) {
        state_ = RunState::Running;
        enumerator_ = FrameHub::OnStartCoroutine(DoRunning());
    }
    return *this;
}

template <class T>
bool Runnable<T>::EnsureExecutedSuccessful() {
    if (!exception_) return true;
    Client::Console::WriteError(exception_);
    return false;
}

template <class T>
void Runnable<T>::Dispose() {
    taskList.clear();
    result_ = T{};
    exception_ = nullptr;
    if (enumerator_ != engine::RoutineId::kNone) FrameHub::OnStopCoroutine(enumerator_);
    enumerator_ = engine::RoutineId::kNone;
}

template <class T>
engine::Routine Runnable<T>::Waitting() {
    return WaitFor(self());
}

template <class T>
engine::Routine Runnable<T>::WaitFor(std::shared_ptr<Runnable> task) {
    // Several waiters can share one task: the first finds None and starts it, the others just
    // poll.
    if (task->state_ == RunState::None) {
        task->state_ = RunState::Running;
        task->enumerator_ = FrameHub::OnStartCoroutine(task->DoRunning());
    }
    while (!task->CheckCompleted()) co_await engine::NextFrame();
}

template <class T>
engine::Routine Runnable<T>::DoRunning() {
    // The shared pointer is a coroutine parameter, so the coroutine's frame keeps the task alive
    // while it is suspended.
    return RunSteps(self());
}

template <class T>
engine::Routine Runnable<T>::RunSteps(std::shared_ptr<Runnable> task) {
    while (task->state_ == RunState::Running && !task->taskList.empty()) {
        const std::shared_ptr<Running> step = task->taskList.front();
        // The step leaves the queue before it runs and is held by the local pointer, so clearing
        // taskList meanwhile does not destroy it.
        task->taskList.pop_front();
        engine::Routine run = step->Runnable();
        co_await run;
        if (step->failure()) task->exception_ = step->failure();
        step->Dispose();
    }
    task->state_ = RunState::Completed;
    task->enumerator_ = engine::RoutineId::kNone;
    task->Linger();
}

template <class T>
void Runnable<T>::Linger() {
    // A second completion during the wait raises runs_, so the older timer no longer matches and
    // leaves the task alone.
    const std::uint32_t run = ++runs_;
    FrameHub::Wait(kLingerTime, FrameHub::Callback(alive_.get(), [alive = alive_, run] {
                       auto* task = static_cast<Runnable*>(*alive);
                       if (task && task->runs_ == run && task->state_ == RunState::Completed)
                           task->RemoveThisRunnable();
                   }));
}

template <class T>
void Runnable<T>::RemoveThisRunnable() {
    RemoveFromRegistry(name_, this);
}

}  // namespace Tavrin::Execute
