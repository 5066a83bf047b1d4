#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/core/action.h"

namespace Tavrin {

/// The work other threads hand to the main thread, run there in the order it was handed over.
///
/// Each thread appends to a lane of its own, under a lock that only the main thread ever contends, and draws
/// a ticket from one shared counter; the main thread takes every lane's batch in one swap and runs the
/// actions by ticket. So an append costs one shared increment, whatever the number of threads, and two
/// actions run in the order they were queued even when different threads queued them. A drained batch keeps
/// its storage for the next (up to a bound), so a steady stream allocates nothing per action beyond what the
/// action holds.
/// A queue outlives every thread that has used it.
class MainThreadQueue {
public:
    using Callback = Action<void()>;

    /// Any thread, at any time.
    void Push(Callback action);

    /// Main thread only. Runs every queued action, and what is queued meanwhile, until none is left; an empty
    /// action is skipped. An action that throws ends the drain with its exception, and the actions after it
    /// stay ahead of everything queued since.
    void Drain();

private:
    struct Entry {
        std::uint64_t ticket;
        Callback action;
    };

    struct alignas(64) Lane {
        std::mutex mutex;
        std::vector<Entry> queued;
        /// A thread appends here; a lane whose thread has ended waits for the next thread to take it.
        bool owned = false;
    };

    /// What the main thread has taken from one lane and not yet run.
    struct Batch {
        std::vector<Entry> entries;
        std::size_t next = 0;
    };

    /// Actions whose storage a drained batch keeps for the next.
    static constexpr std::size_t kKeptCapacity = 1024;

    /// A thread's own lane, which it gives up as it ends.
    class LaneHold;

    Lane& OwnLane();
    /// A lane no thread holds, or a new one.
    Lane& Claim();
    /// Takes what every lane holds; false when none held anything.
    bool Collect();
    /// Runs the taken actions by ticket, up to the first ticket not yet taken.
    void RunInOrder();

    alignas(64) std::atomic<std::uint64_t> tickets_ = 0;

    alignas(64) std::mutex lanes_mutex_;
    std::vector<std::unique_ptr<Lane>> lanes_;

    // Touched by the main thread alone.
    std::vector<Lane*> seen_;
    std::vector<Batch> taken_;
    std::uint64_t next_ticket_ = 0;
};

}  // namespace Tavrin
