#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Tavrin::Transport {

/// A one-shot completion: it finishes once, with a result or a failure, and then runs the continuations that
/// wait for it. Copies share one completion. Any thread may finish it; continuations run on that thread, and
/// the channels finish theirs on the main thread.
template <class T = bool>
class Task {
public:
    Task() : state_(std::make_shared<State>()) {}

    static Task FromResult(T value) {
        Task task;
        task.TrySetResult(std::move(value));
        return task;
    }
    static Task FromException(std::exception_ptr failure) {
        Task task;
        task.TrySetException(std::move(failure));
        return task;
    }

    bool IsCompleted() const {
        const std::lock_guard lock(state_->mutex);
        return state_->done;
    }
    bool IsFaulted() const {
        const std::lock_guard lock(state_->mutex);
        return state_->done && state_->failure;
    }
    std::exception_ptr Exception() const {
        const std::lock_guard lock(state_->mutex);
        return state_->failure;
    }
    /// The result; throws the failure, or when the task has not finished.
    const T& Result() const {
        const std::lock_guard lock(state_->mutex);
        if (!state_->done) throw std::logic_error("the task has not finished");
        if (state_->failure) std::rethrow_exception(state_->failure);
        return *state_->value;
    }

    /// Runs `next` once the task has finished: at once when it already has.
    void ContinueWith(std::function<void(const Task&)> next) const {
        {
            const std::lock_guard lock(state_->mutex);
            if (!state_->done) {
                state_->continuations.push_back(std::move(next));
                return;
            }
        }
        next(*this);
    }

    bool TrySetResult(T value) { return Finish(std::move(value), nullptr); }
    bool TrySetException(std::exception_ptr failure) { return Finish(std::nullopt, std::move(failure)); }

private:
    struct State {
        std::mutex mutex;
        bool done = false;
        std::optional<T> value;
        std::exception_ptr failure;
        std::vector<std::function<void(const Task&)>> continuations;
    };

    bool Finish(std::optional<T> value, std::exception_ptr failure) {
        std::vector<std::function<void(const Task&)>> continuations;
        {
            const std::lock_guard lock(state_->mutex);
            if (state_->done) return false;
            state_->done = true;
            state_->value = std::move(value);
            state_->failure = std::move(failure);
            continuations.swap(state_->continuations);
        }
        for (auto& next : continuations) next(*this);
        return true;
    }

    std::shared_ptr<State> state_;
};

/// Finishes a task with true.
class TaskCompletionSource {
public:
    Task<bool> task() const { return task_; }
    /// Throws when the task has finished already.
    void Completion() {
        if (!task_.TrySetResult(true)) throw std::logic_error("the task has finished already");
    }
    bool TryCompletion() { return task_.TrySetResult(true); }

private:
    Task<bool> task_;
};

/// Passes a task's outcome on to another task of the same kind.
template <class T>
void Forward(const Task<T>& from, Task<T> to) {
    from.ContinueWith([to](const Task<T>& done) mutable {
        if (done.IsFaulted()) {
            to.TrySetException(done.Exception());
        } else {
            to.TrySetResult(done.Result());
        }
    });
}

}  // namespace Tavrin::Transport
