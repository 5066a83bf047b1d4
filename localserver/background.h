#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/io/event_loop.h"

namespace localserver {

/// Threads for work too slow for the loop's thread, which runs the battles: a password's hash takes longer
/// than a frame.
class Background {
public:
    Background(engine::io::EventLoop& loop, int threads);
    /// Waits for the work under way. What follows work that is still waiting never runs.
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    /// Runs `work` on one of the threads, then `then` on the loop's thread. `work` must not touch what the
    /// loop's thread owns.
    void Run(std::function<void()> work, std::function<void()> then);

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> then;
    };

    void Work();

    engine::io::EventLoop& loop_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace localserver
