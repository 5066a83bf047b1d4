#include "engine/io/event_loop.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <future>
#include <thread>

#include "engine/io/guarded_call.h"

namespace engine::io {

namespace asio = boost::asio;

struct EventLoop::Thread {
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> keep_running{context.get_executor()};
    std::jthread runner{[this] { context.run(); }};
};

EventLoop::EventLoop() : thread_(std::make_unique<Thread>()) {}

EventLoop::~EventLoop() {
    Post([this] { context().stop(); });
    thread_->runner.join();
}

void EventLoop::Post(std::function<void()> work) {
    asio::post(context(), [work = std::move(work)] { GuardedCall(work); });
}

void EventLoop::Invoke(const std::function<void()>& work) {
    if (context().get_executor().running_in_this_thread()) return work();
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

class LoopTimer::Ticker : public std::enable_shared_from_this<Ticker> {
public:
    Ticker(asio::io_context& context, std::chrono::microseconds period, std::function<void()> tick)
        : timer_(context, std::chrono::steady_clock::now()), period_(period), tick_(std::move(tick)) {}

    void Wait() {
        timer_.expires_at(timer_.expiry() + period_);
        timer_.async_wait([self = shared_from_this()](boost::system::error_code) {
            if (!self->stopped_) GuardedCall(self->tick_);
            if (!self->stopped_) self->Wait();
        });
    }

    void Stop() {
        stopped_ = true;
        timer_.cancel();
    }

private:
    asio::steady_timer timer_;
    std::chrono::microseconds period_;
    std::function<void()> tick_;
    bool stopped_ = false;
};

LoopTimer::LoopTimer(EventLoop& loop, std::chrono::microseconds period, std::function<void()> tick)
    : loop_(loop), ticker_(std::make_shared<Ticker>(loop.context(), period, std::move(tick))) {
    loop_.Invoke([this] { ticker_->Wait(); });
}

LoopTimer::~LoopTimer() {
    loop_.Invoke([this] { ticker_->Stop(); });
}

}  // namespace engine::io
