/*
 * Guards a deque with one mutex that each method holds throughout; Pop returns nothing from an
 * empty queue and does not wait, so a consumer has to ask again.
 */
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace engine::io {

/// First in, first out, between any threads.
template <class T>
class ConcurrentQueue {
public:
    void Push(T item) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }

    std::optional<T> Pop() {
        const std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        return item;
    }

    // Already old when it returns, as another thread may push or pop; only Pop's result tells
    // whether an item was there.
    std::size_t size() const {
        const std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace engine::io
