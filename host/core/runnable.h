#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "host/core/frame_hub.h"

namespace Tavrin::Execute {

enum class RunState : std::uint8_t { None = 0, Running = 1, Completed = 2, Canceled = 3 };

/// Makes a step's routine when the step is reached. It lives until that routine has ended, so a lambda's
/// captures may be used across its waits.
using RoutineFactory = std::function<engine::Routine()>;

/// Whatever the task registry keeps: named, disposable and shared.
class IRunning : public Instance, public std::enable_shared_from_this<IRunning> {
public:
    IRunning() : alive_(std::make_shared<IRunning*>(this)) {}
    IRunning(const IRunning&) = delete;
    ~IRunning() override { *alive_ = nullptr; }

    virtual const std::string& name() const = 0;
    virtual void set_name(std::string name) = 0;
    virtual void Dispose() = 0;

protected:
    /// Reads as null once this task is gone, for callbacks that may outlive it.
    std::shared_ptr<IRunning*> alive_;
};

/// One step of a task: a routine run at most once.
class Running : public std::enable_shared_from_this<Running> {
public:
    explicit Running(RoutineFactory func) : func_(std::move(func)) {}

    /// Runs the step's routine on the pump and waits for it to end.
    engine::Routine Runnable();
    /// Stops the routine of a step that is under way.
    void Cancel();
    bool TryCancel();
    void Dispose();

    RunState state() const { return state_; }
    /// What the step's routine threw, if anything.
    const std::exception_ptr& failure() const { return failure_; }

private:
    static engine::Routine Run(std::shared_ptr<Running> step);
    static engine::Routine Body(std::shared_ptr<Running> step, engine::Routine routine);

    engine::RoutineId enumerator_ = engine::RoutineId::kNone;
    RoutineFactory func_;
    RunState state_ = RunState::None;
    bool ended_ = false;
    std::exception_ptr failure_;
};

template <class T = Value>
class Runnable;

/// A named queue of steps that starts itself a moment after it is made, runs its steps one after another and
/// records a result and, maybe, a failure. A failure does not stop the steps after it; the task completes
/// all the same, and leaves the registry 0.1 s (scaled) later.
template <class T>
class Runnable : public IRunning {
public:
    /// Scaled seconds from construction to the start, and from completion to leaving the registry.
    static constexpr float kStartDelay = 0.01f;
    static constexpr float kLingerTime = 0.1f;

    Runnable();

    const std::string& name() const override { return name_; }
    void set_name(std::string name) override { name_ = std::move(name); }

    /// Appends a step. A step appended after completion runs too: the task runs again and stays registered.
    virtual Runnable& Execute(RoutineFactory step);
    Runnable& SetResult(T value) {
        result_ = std::move(value);
        return *this;
    }
    Runnable& SetResult(std::exception_ptr failure) {
        exception_ = std::move(failure);
        return *this;
    }

    /// True without a failure; otherwise logs the failure, at every call, and answers false.
    virtual bool EnsureExecutedSuccessful();
    void Dispose() override;
    /// Starts the task if it has not started, then lasts until it has completed.
    virtual engine::Routine Waitting();
    virtual bool CheckCompleted() const {
        return state_ == RunState::Completed || state_ == RunState::Canceled;
    }
    virtual engine::Routine DoRunning();
    void RemoveThisRunnable();

    T& result() { return result_; }
    const T& result() const { return result_; }
    RunState state() const { return state_; }
    void set_state(RunState state) { state_ = state; }
    const std::exception_ptr& exception() const { return exception_; }
    std::string ToString() const override { return name_; }

protected:
    std::shared_ptr<Runnable> self() { return std::static_pointer_cast<Runnable>(shared_from_this()); }
    /// Completed: leave the registry after the linger time, unless a late step ran the task again.
    void Linger();
    static engine::Routine WaitFor(std::shared_ptr<Runnable> task);

    std::exception_ptr exception_;
    engine::RoutineId enumerator_ = engine::RoutineId::kNone;
    std::deque<std::shared_ptr<Running>> taskList;
    T result_{};
    RunState state_ = RunState::None;
    std::string name_;
    std::uint32_t runs_ = 0;

private:
    static engine::Routine RunSteps(std::shared_ptr<Runnable> task);
};

// Runnable<> is the task whose result is any object.

}  // namespace Tavrin::Execute

#include "host/core/runnable_impl.h"
