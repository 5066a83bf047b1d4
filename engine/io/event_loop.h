#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace engine::io {

/// The thread on which sockets and timers call their handlers, one at a time. A handler that throws is
/// logged.
///
/// Sockets and timers may be used and destroyed from any thread, also inside their own handlers, and call no
/// handler once destroyed. They must be destroyed before their loop.
class EventLoop {
public:
    EventLoop();
    /// Finishes the work already posted, then ends the thread. Should that fail, the program ends: a thread
    /// that cannot be stopped must not outlive the loop that it serves.
    ~EventLoop();  // NOLINT(bugprone-exception-escape)

    /// Runs `work` on the loop's thread, later.
    void Post(std::function<void()> work);
    /// Runs `work` on the loop's thread and waits for it; its exception reaches the caller.
    void Invoke(const std::function<void()>& work);

    /// Waits until the handlers have run for all that had reached the loop's sockets before this call.
    void CatchUp();

    boost::asio::io_context& context();

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

/// Calls `tick` on the loop's thread once per period, without drift, for as long as it lives, but for the
/// time between a `Pause` and the next `Resume`: a timer whose owner has nothing to do wakes nobody.
class LoopTimer {
public:
    LoopTimer(EventLoop& loop, std::chrono::microseconds period, std::function<void()> tick);
    /// Stops the ticks first; should that fail, the program ends, as ticks must not reach a timer that is
    /// gone.
    ~LoopTimer();  // NOLINT(bugprone-exception-escape)
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

    /// Calls `tick` no more until `Resume`. Also from within `tick`.
    void Pause();
    /// Calls `tick` again, first a period from now. Does nothing to a timer that runs.
    void Resume();

private:
    class Ticker;
    EventLoop& loop_;
    std::shared_ptr<Ticker> ticker_;
};

}  // namespace engine::io
