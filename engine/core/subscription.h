/*
 * Holds one undo function and runs it at most once: on Cancel, on destruction, or when another
 * registration is assigned over it. A move empties the source, whose destructor then does nothing.
 */
#pragma once

#include <functional>
#include <utility>

namespace engine {

/// A registration that undoes itself when it is dropped.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> undo) : undo_(std::move(undo)) {}
    Subscription(Subscription&& other) noexcept : undo_(std::exchange(other.undo_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            undo_ = std::exchange(other.undo_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Cancel(); }

    void Cancel() {
        // The function is taken out before it is called, so an undo that reaches Cancel again
        // finds nothing to run.
        if (undo_) std::exchange(undo_, nullptr)();
    }
    explicit operator bool() const { return undo_ != nullptr; }

private:
    std::function<void()> undo_;
};

}  // namespace engine
