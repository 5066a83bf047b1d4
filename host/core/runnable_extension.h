#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "host/core/action.h"
#include "host/core/client_console.h"
#include "host/core/parallel_runnable.h"

namespace Tavrin::Execute {

template <class T>
concept Task = std::derived_from<T, IRunning> && requires(T& task) {
    task.Waitting();
};

/// Appending steps to tasks. Every form appends one step through the task's own Execute (so on a parallel
/// task it runs side by side) and returns the task. Actions are guarded: what they throw is logged and
/// recorded as the task's failure, and the task goes on with its next step. Routine factories are not.
/// A step that is handed the task holds it weakly: the task holds its steps, so a task that was never
/// started, as when the program closes first, is freed rather than kept alive by its own step.
namespace RunnableExtension {

namespace detail {

template <class F>
struct IsNullable : std::bool_constant<std::is_pointer_v<F> || std::is_member_pointer_v<F>> {};
template <class S>
struct IsNullable<std::function<S>> : std::true_type {};
template <class S>
struct IsNullable<Action<S>> : std::true_type {};

/// Whether a callback is a null pointer or an empty function; a lambda never is.
template <class F>
bool IsNull(const F& function) {
    if constexpr (IsNullable<F>::value) {
        return !function;
    } else {
        return false;
    }
}

/// The step of a null callback: it ends at once.
inline engine::Routine Ended() { co_return; }

template <class T>
engine::Routine Guarded(std::shared_ptr<T> task, std::function<void()> call) {
    Client::Console::Guarded(call, [&](const std::exception_ptr& failure) { task->SetResult(failure); });
    co_return;
}

template <class T>
engine::Routine WaitOn(std::shared_ptr<T> other) {
    if (!other) co_return;
    engine::Routine wait = other->Waitting();
    co_await wait;
}

template <class T, class O>
engine::Routine AfterSuccess(std::shared_ptr<T> task, std::shared_ptr<O> other, std::function<void()> call) {
    if (other) {
        engine::Routine wait = other->Waitting();
        // The check takes this suspension for a use of `call` that may follow its move below.
        co_await wait;  // NOLINT(bugprone-use-after-move)
        if (!other->EnsureExecutedSuccessful()) co_return;
    }
    engine::Routine guarded = Guarded(task, std::move(call));
    co_await guarded;
}

template <class T>
struct IsTaskPointer : std::false_type {};
template <class T>
requires Task<T>
struct IsTaskPointer<std::shared_ptr<T>> : std::true_type {
};

}  // namespace detail

/// A step built elsewhere.
template <Task T>
std::shared_ptr<T> Execute(std::shared_ptr<T> task, std::shared_ptr<Running> step) {
    task->Execute([step] { return step ? step->Runnable() : detail::Ended(); });
    return task;
}

/// Waits for another task, starting it if it has not started.
template <Task T, Task O>
std::shared_ptr<T> Execute(std::shared_ptr<T> task, std::shared_ptr<O> other) {
    task->Execute([other] { return detail::WaitOn(other); });
    return task;
}

/// A routine factory (of the task or of nothing), or an action (of the task or of nothing).
template <Task T, class F>
requires(std::invocable<F&, std::shared_ptr<T>> ||
         std::invocable<F&>) std::shared_ptr<T> Execute(std::shared_ptr<T> task, F function) {
    if (detail::IsNull(function)) {
        task->Execute(detail::Ended);
        return task;
    }
    if constexpr (std::invocable<F&, std::shared_ptr<T>>) {
        using Result = std::invoke_result_t<F&, std::shared_ptr<T>>;
        if constexpr (std::same_as<Result, engine::Routine>) {
            task->Execute(
                [function, weak = std::weak_ptr<T>(task)]() mutable { return function(weak.lock()); });
        } else {
            task->Execute([function, weak = std::weak_ptr<T>(task)]() mutable {
                const auto self = weak.lock();
                return detail::Guarded(self, [&function, self] { function(self); });
            });
        }
    } else if constexpr (std::same_as<std::invoke_result_t<F&>, engine::Routine>) {
        task->Execute(std::move(function));
    } else {
        task->Execute([function, weak = std::weak_ptr<T>(task)]() mutable {
            return detail::Guarded(weak.lock(), [function]() mutable { function(); });
        });
    }
    return task;
}

/// A routine factory of one argument, a factory of a further task that is then waited for, or an action
/// of the task and the argument.
template <Task T, class F, class A>
requires(std::invocable<F&, A&> ||
         std::invocable<F&, std::shared_ptr<T>, A&>) std::shared_ptr<T> Execute(std::shared_ptr<T> task,
                                                                                F function, A argument) {
    if (detail::IsNull(function)) {
        task->Execute(detail::Ended);
        return task;
    }
    const std::weak_ptr<T> weak = task;
    if constexpr (std::invocable<F&, std::shared_ptr<T>, A&>) {
        using Result = std::invoke_result_t<F&, std::shared_ptr<T>, A&>;
        if constexpr (std::same_as<Result, engine::Routine>) {
            task->Execute([function, weak, argument]() mutable { return function(weak.lock(), argument); });
        } else {
            task->Execute([function, weak, argument]() mutable {
                const auto self = weak.lock();
                return detail::Guarded(self, [&function, self, &argument] { function(self, argument); });
            });
        }
    } else {
        using Result = std::invoke_result_t<F&, A&>;
        if constexpr (std::same_as<Result, engine::Routine>) {
            task->Execute([function, argument]() mutable { return function(argument); });
        } else {
            static_assert(detail::IsTaskPointer<Result>::value,
                          "a factory of one argument makes a routine or a task");
            task->Execute([function, argument]() mutable { return detail::WaitOn(function(argument)); });
        }
    }
    return task;
}

/// A routine factory of the task and two arguments; an action of two arguments; or an action of the task,
/// another task and an argument, run only once the other task has succeeded.
template <Task T, class F, class A, class B>
std::shared_ptr<T> Execute(std::shared_ptr<T> task, F function, A first, B second) {
    if (detail::IsNull(function)) {
        task->Execute(detail::Ended);
        return task;
    }
    const std::weak_ptr<T> weak = task;
    if constexpr (std::is_invocable_r_v<engine::Routine, F&, std::shared_ptr<T>, A&, B&>) {
        task->Execute(
            [function, weak, first, second]() mutable { return function(weak.lock(), first, second); });
    } else if constexpr (detail::IsTaskPointer<A>::value && std::invocable<F&, std::shared_ptr<T>, A&, B&>) {
        task->Execute([function, weak, first, second]() mutable {
            const auto self = weak.lock();
            return detail::AfterSuccess(self, first,
                                        [&function, self, first, &second] { function(self, first, second); });
        });
    } else {
        static_assert(std::invocable<F&, A&, B&>, "no step of this shape");
        task->Execute([function, weak, first, second]() mutable {
            return detail::Guarded(weak.lock(), [&function, &first, &second] { function(first, second); });
        });
    }
    return task;
}

/// A test evaluated each frame. A type of its own, so that an action that happens to return a bool is never
/// taken for one.
struct WaitCondition {
    std::function<bool()> holds;
};

/// Appends nothing: no step waits on a condition, and the task comes back as it was.
template <Task T>
std::shared_ptr<T> Execute(std::shared_ptr<T> task, const WaitCondition& /*condition*/) {
    return task;
}

}  // namespace RunnableExtension

/// Steps of parallel tasks.
namespace ParallelRunnableExtension {

namespace detail {

engine::Routine LoggedOnly(std::function<void()> call);

}  // namespace detail

/// A side-by-side step that lasts until the other task has completed.
template <Task O>
std::shared_ptr<ParallelRunnable> Execute(std::shared_ptr<ParallelRunnable> group, std::shared_ptr<O> other) {
    group->Execute([other] { return RunnableExtension::detail::WaitOn(other); });
    return group;
}

/// A finishing step that waits for the other task.
template <Task O>
std::shared_ptr<ParallelRunnable> DoFinish(std::shared_ptr<ParallelRunnable> group,
                                           std::shared_ptr<O> other) {
    group->DoFinish([other] { return RunnableExtension::detail::WaitOn(other); });
    return group;
}

/// A finishing action: what it throws is logged, not recorded.
template <class F, class... Args>
requires(std::invocable<F&, Args&...> && sizeof...(Args) <= 2) std::shared_ptr<ParallelRunnable> DoFinish(
    std::shared_ptr<ParallelRunnable> group, F action, Args... arguments) {
    if (RunnableExtension::detail::IsNull(action)) {
        group->DoFinish(RunnableExtension::detail::Ended);
        return group;
    }
    group->DoFinish([action, arguments...]() mutable {
        return detail::LoggedOnly([&action, &arguments...] { action(arguments...); });
    });
    return group;
}

}  // namespace ParallelRunnableExtension

}  // namespace Tavrin::Execute
