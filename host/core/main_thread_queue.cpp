/*
 * Passes actions from many threads to one, using a lane per thread and a shared ticket counter
 * that fixes the order. Push appends to the calling thread's lane; Drain alternates RunInOrder and
 * Collect until a pass over the lanes finds nothing. The lanes_mutex_ guards the list of lanes and
 * their owned flags, while each lane's own mutex guards its queued entries. Lanes are never
 * removed, so what an ended thread left behind is still collected.
 */
#include "host/core/main_thread_queue.h"

#include <iterator>
#include <limits>

namespace Tavrin {

class MainThreadQueue::LaneHold {
public:
    LaneHold(MainThreadQueue& queue, Lane& lane) : queue_(&queue), lane_(&lane) {}
    LaneHold(const LaneHold&) = delete;
    LaneHold& operator=(const LaneHold&) = delete;
    ~LaneHold() { Release(); }

    bool Holds(const MainThreadQueue& queue) const { return queue_ == &queue; }
    Lane& lane() const { return *lane_; }

    /// Gives the lane back, to hold one of another queue.
    void Take(MainThreadQueue& queue, Lane& lane) {
        Release();
        queue_ = &queue;
        lane_ = &lane;
    }

private:
    void Release() {
        // Only the flag changes: entries still queued stay in the lane, and its next owner appends
        // behind them.
        const std::lock_guard lock(queue_->lanes_mutex_);
        lane_->owned = false;
    }

    MainThreadQueue* queue_;
    Lane* lane_;
};

MainThreadQueue::Lane& MainThreadQueue::Claim() {
    const std::lock_guard lock(lanes_mutex_);
    for (const auto& lane : lanes_) {
        if (!lane->owned) {
            lane->owned = true;
            return *lane;
        }
    }
    Lane& lane = *lanes_.emplace_back(std::make_unique<Lane>());
    lane.owned = true;
    return lane;
}

MainThreadQueue::Lane& MainThreadQueue::OwnLane() {
    // One hold per thread serves all queues, so a thread that turns to another queue gives up its
    // lane in the former one.
    thread_local LaneHold hold(*this, Claim());
    if (!hold.Holds(*this)) hold.Take(*this, Claim());
    return hold.lane();
}

void MainThreadQueue::Push(Callback action) {
    Lane& lane = OwnLane();
    const std::lock_guard lock(lane.mutex);
    // Room first, so that a ticket once drawn is always queued: the main thread waits for every ticket.
    if (lane.queued.size() == lane.queued.capacity()) lane.queued.reserve(lane.queued.size() * 2 + 16);
    // The ticket is drawn under the lane's lock, so tickets rise within a lane and RunInOrder need
    // only compare the front of each batch.
    lane.queued.push_back({tickets_.fetch_add(1, std::memory_order_relaxed), std::move(action)});
}

void MainThreadQueue::Drain() {
    // What a failed drain left comes first.
    do {
        RunInOrder();
    } while (Collect());
}

bool MainThreadQueue::Collect() {
    {
        const std::lock_guard lock(lanes_mutex_);
        for (std::size_t i = seen_.size(); i < lanes_.size(); ++i) seen_.push_back(lanes_[i].get());
    }
    taken_.resize(seen_.size());
    bool any = false;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        Batch& batch = taken_[i];
        // Drops the entries already run; those left by a throw or a ticket gap stay ahead of the
        // new ones.
        batch.entries.erase(batch.entries.begin(),
                            batch.entries.begin() + static_cast<std::ptrdiff_t>(batch.next));
        batch.next = 0;
        // A burst's storage goes back rather than stay with the lane for good.
        if (batch.entries.empty() && batch.entries.capacity() > kKeptCapacity)
            std::vector<Entry>().swap(batch.entries);
        const std::lock_guard lock(seen_[i]->mutex);
        std::vector<Entry>& queued = seen_[i]->queued;
        if (queued.empty()) continue;
        any = true;
        if (batch.entries.empty()) {
            batch.entries.swap(queued);
        } else {
            batch.entries.insert(batch.entries.end(), std::make_move_iterator(queued.begin()),
                                 std::make_move_iterator(queued.end()));
            queued.clear();
        }
    }
    return any;
}

void MainThreadQueue::RunInOrder() {
    for (;;) {
        Batch* first = nullptr;
        // Lanes are emptied one after another, so ticket 5 may be taken while 4 went into a lane
        // already passed. Then lowest is 5, next_ticket_ is 4, and 5 waits for the next Collect.
        std::uint64_t lowest = std::numeric_limits<std::uint64_t>::max();
        for (Batch& batch : taken_) {
            if (batch.next < batch.entries.size() && batch.entries[batch.next].ticket < lowest) {
                lowest = batch.entries[batch.next].ticket;
                first = &batch;
            }
        }
        // A missing ticket is an action still being appended: what follows it waits for it.
        if (!first || lowest != next_ticket_) return;
        // Counted and moved out before the call: if action 6 throws, the next drain starts at 7.
        ++next_ticket_;
        const Callback action = std::move(first->entries[first->next++].action);
        if (action) action();
    }
}

}  // namespace Tavrin
