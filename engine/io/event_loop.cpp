/*
 * Runs an Asio context on one thread and builds a periodic timer upon it. Other threads reach that
 * thread by posting handlers; Invoke also waits for its handler, but runs the work in place when
 * already on the thread, where waiting would never end. A timer pauses and resumes its ticker
 * through Invoke, so the ticker's state needs no lock.
 */
#include "engine/io/event_loop.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <future>
#include <thread>

#include "engine/io/guarded_call.h"

namespace engine::io {

namespace asio = boost::asio;

// The order of members matters: the context and the guard must exist before the thread runs, and
// without the guard `run` would return as soon as it found no work.
struct EventLoop::Thread {
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> keep_running{context.get_executor()};
    std::jthread runner{[this] { context.run(); }};
};

EventLoop::EventLoop() : thread_(std::make_unique<Thread>()) {}

EventLoop::~EventLoop() {  // NOLINT(bugprone-exception-escape): see the header
    // The stop is posted, so it takes its turn behind earlier work; a direct call would leave that
    // work undone. The join means that the loop must not be destroyed on its own thread.
    Post([this] { context().stop(); });
    thread_->runner.join();
}

void EventLoop::Post(std::function<void()> work) {
    asio::post(context(), [work = std::move(work)] { GuardedCall(work); });
}

void EventLoop::Invoke(const std::function<void()>& work) {
    if (context().get_executor().running_in_this_thread()) return work();
    // A reference to `work` is enough, as this call does not return before the task has run; the
    // future carries its exception back.
    std::packaged_task<void()> task(std::cref(work));
    std::future<void> done = task.get_future();
    asio::post(context(), [task = std::move(task)]() mutable { task(); });
    done.get();
}

void EventLoop::CatchUp() {
    // One trip may overtake a poll that began too early, and the next the handlers of the poll after it.
    constexpr int kTrips = 3;
    for (int trip = 0; trip < kTrips; ++trip) Invoke([] {});
}

asio::io_context& EventLoop::context() { return thread_->context; }

// Shared with the handler of each wait, so that a timer destroyed inside its own tick leaves the
// running function alive until it returns.
class LoopTimer::Ticker : public std::enable_shared_from_this<Ticker> {
public:
    Ticker(asio::io_context& context, std::chrono::microseconds period, std::function<void()> tick)
        : timer_(context), period_(period), tick_(std::move(tick)) {}

    void Resume() {
        if (running_) return;
        running_ = true;
        // Wait adds the period to this, which puts the first tick one period from now.
        timer_.expires_at(std::chrono::steady_clock::now());
        Wait();
    }

    void Pause() {
        if (!running_) return;
        running_ = false;
        ++round_;
        timer_.cancel();
    }

private:
    void Wait() {
        // Counted from the last due time and not from now: with a period of 10 ms, a tick due at
        // 20 that ends at 23 is followed by one due at 30. Ticks missed in a long delay follow at
        // once, one after another.
        timer_.expires_at(timer_.expiry() + period_);
        // A wait that a pause has overtaken may still find itself done: its round tells it to stay quiet.
        timer_.async_wait([self = shared_from_this(), round = round_](boost::system::error_code) {
            if (round != self->round_) return;
            GuardedCall(self->tick_);
            // The tick may have paused the timer, or paused and resumed it; Resume has then begun
            // a wait of its own, and a second one here would double the ticks.
            if (round == self->round_) self->Wait();
        });
    }

    asio::steady_timer timer_;
    std::chrono::microseconds period_;
    std::function<void()> tick_;
    bool running_ = false;
    std::uint64_t round_ = 0;  ///< One more with every pause.
};

LoopTimer::LoopTimer(EventLoop& loop, std::chrono::microseconds period, std::function<void()> tick)
    : loop_(loop), ticker_(std::make_shared<Ticker>(loop.context(), period, std::move(tick))) {
    Resume();
}

LoopTimer::~LoopTimer() { Pause(); }  // NOLINT(bugprone-exception-escape): see the header

void LoopTimer::Pause() {
    loop_.Invoke([this] { ticker_->Pause(); });
}

void LoopTimer::Resume() {
    loop_.Invoke([this] { ticker_->Resume(); });
}

}  // namespace engine::io
