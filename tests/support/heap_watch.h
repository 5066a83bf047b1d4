#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

namespace test {

/// The most that this process's heap grew by while the watch lived, sampled every millisecond: what a server
/// or a loader that runs in the test's process held.
class HeapWatch {
public:
    HeapWatch()
        : before_(InUse()), most_(before_), sampler_([this] {
              while (!done_) {
                  most_ = std::max(most_.load(), InUse());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~HeapWatch() { Stop(); }

    /// Stops sampling and returns the growth.
    std::size_t Stop() {
        done_ = true;
        if (sampler_.joinable()) sampler_.join();
        return most_ - before_;
    }

private:
    static std::size_t InUse() {
        const struct mallinfo2 now = mallinfo2();
        return now.uordblks + now.hblkhd;
    }

    std::size_t before_;
    std::atomic<std::size_t> most_;
    std::atomic<bool> done_ = false;
    std::thread sampler_;
};

}  // namespace test
