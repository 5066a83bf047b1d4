#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

/// What a routine waits for: `co_await Seconds(0.5f)`.
struct Wait {
    enum class Kind { kNextFrame, kSeconds, kRealSeconds, kEndOfFrame };

    Kind kind = Kind::kNextFrame;
    float seconds = 0;
};

/// Where a chain of nested routines stands.
struct RoutineCursor {
    std::coroutine_handle<> innermost;
    Wait wait;
};

/// Names a started routine, so that it can be stopped.
enum class RoutineId : std::uint64_t { kNone };

/// A function that runs over several frames. It does nothing until it is started (Component::StartRoutine)
/// or awaited by another routine. Write it as a member function that takes its arguments by value:
/// a lambda's captures and reference arguments would not outlive the first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct promise_type {
        struct ReturnToCaller : std::suspend_always {
            std::coroutine_handle<> await_suspend(Frame frame) noexcept { return frame.promise().caller; }
        };

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        RoutineCursor* cursor = nullptr;
        std::coroutine_handle<> caller = std::noop_coroutine();
        std::exception_ptr error;
    };

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (frame_) frame_.destroy();
    }

    // Awaiting a routine runs it to its end and passes its exception on.
    bool await_ready() const { return false; }
    Frame await_suspend(Frame caller) {
        frame_.promise().cursor = caller.promise().cursor;
        frame_.promise().caller = caller;
        return frame_;
    }
    void await_resume() const {
        if (frame_.promise().error) std::rethrow_exception(frame_.promise().error);
    }

private:
    friend class Scheduler;
    explicit Routine(Frame frame) : frame_(frame) {}

    Frame frame_;
};

struct WaitAwaiter : std::suspend_always {
    void await_suspend(Routine::Frame frame) const { *frame.promise().cursor = {frame, wait}; }
    Wait wait;
};

inline WaitAwaiter NextFrame() { return {{}, {Wait::Kind::kNextFrame}}; }
/// Scaled time.
inline WaitAwaiter Seconds(float seconds) { return {{}, {Wait::Kind::kSeconds, seconds}}; }
inline WaitAwaiter RealSeconds(float seconds) { return {{}, {Wait::Kind::kRealSeconds, seconds}}; }
/// After this frame has been drawn.
inline WaitAwaiter EndOfFrame() { return {{}, {Wait::Kind::kEndOfFrame}}; }

/// Tests `condition` now and then once a frame until it holds.
/// Name the condition first if it captures anything that has a destructor: g++ 12 destroys such
/// temporaries twice inside a co_await expression.
template <class Condition>
Routine Until(Condition condition) {
    while (!condition()) co_await NextFrame();
}

}  // namespace engine
