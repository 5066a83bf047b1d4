#pragma once

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/io/concurrent_queue.h"

namespace test {

/// Asks until another thread has made the condition true. Throws when that takes absurdly long.
template <class Condition>
void WaitFor(Condition condition) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("waited in vain");
        std::this_thread::sleep_for(1ms);
    }
}

template <class T>
T NextOf(engine::io::ConcurrentQueue<T>& queue) {
    std::optional<T> item;
    WaitFor([&] { return (item = queue.Pop()).has_value(); });
    return std::move(*item);
}

}  // namespace test
