/*
 * Worker threads take jobs from one locked queue, run the slow half unlocked, and post the second
 * half to the event loop. A shared flag turns posted calls into no-ops once the object is gone.
 */
#include "localserver/background.h"

#include "engine/core/log.h"

namespace localserver {

Background::Background(engine::io::EventLoop& loop, int threads) : loop_(loop) {
    for (int thread = 0; thread < threads; ++thread) threads_.emplace_back(&Background::Work, this);
}

// Must run on the loop's thread, because posted calls read the plain bool behind alive_ there.
Background::~Background() {
    *alive_ = false;
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, or a worker about to sleep could miss the wake-up and the join would
        // hang.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void Background::Run(std::function<void()> work, std::function<void()> then) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(then)});
    }
    wake_.notify_one();
}

void Background::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job.work();
        } catch (const std::exception& error) {
            engine::Log::Error("server: background work failed: {}", error.what());
            // The job's `then` is dropped, so its caller hears nothing of the failure.
            continue;
        }
        loop_.Post([alive = std::weak_ptr(alive_), then = std::move(job.then)] {
            if (const auto still = alive.lock(); still && *still) then();
        });
    }
}

}  // namespace localserver
