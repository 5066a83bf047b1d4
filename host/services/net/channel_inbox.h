#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/routine.h"

namespace Tavrin::Transport {

/// A channel's work for the main thread, in the order it was handed over. Any thread adds to it; the main
/// thread takes from it, at most `kDeliveredPerFrame` entries a frame, in a routine that runs while it holds
/// any. Received work counts against `kHeldMessages` and `kHeldBytes`.
class ChannelInbox : public std::enable_shared_from_this<ChannelInbox> {
public:
    static constexpr int kDeliveredPerFrame = 256;
    static constexpr std::size_t kHeldMessages = 1024;
    static constexpr std::size_t kHeldBytes = std::size_t{8} << 20;

    /// False once received work is at either bound; `resume` is then called on the main thread once half
    /// of it has been taken.
    bool Add(std::function<void()> work, bool received, std::size_t bytes, std::function<void()> resume);
    bool held() const;

private:
    struct Entry {
        std::function<void()> work;
        bool received = false;
        std::size_t bytes = 0;
    };
    class Delivering;

    static engine::Routine Deliver(std::shared_ptr<ChannelInbox> inbox);
    /// Starts delivery on the main thread, later.
    void Schedule();
    bool Held() const { return received_ >= kHeldMessages || bytes_ >= kHeldBytes; }

    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    std::size_t received_ = 0;  ///< Entries of received work, and their bytes.
    std::size_t bytes_ = 0;
    bool delivering_ = false;  ///< A routine delivers, or is about to start.
    std::function<void()> resume_;
};

}  // namespace Tavrin::Transport
