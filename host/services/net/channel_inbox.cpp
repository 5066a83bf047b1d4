/*
 * Queues work from other threads and runs it in frame-sized batches on the main thread. Add
 * appends an entry under the mutex and, if no routine is active, has Schedule post one; Deliver
 * then takes entries until it finds the queue empty. The flag delivering_ ties the two together:
 * it is set by Add and cleared only under the lock that saw the queue empty, so there is one
 * routine at a time and no entry is left without one.
 */
#include "host/services/net/channel_inbox.h"

#include "host/core/frame_hub.h"
#include "host/services/net/channel.h"

namespace Tavrin::Transport {

/// Ends delivery when nothing is left, or, when the routine is cut short by a handler's exception or its
/// owner's end, hands what is left to a routine of a later frame.
class ChannelInbox::Delivering {
public:
    explicit Delivering(std::shared_ptr<ChannelInbox> inbox) : inbox_(std::move(inbox)) {}
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
    ~Delivering() {
        if (done) return;
        {
            // Reached when the routine ends before it set done, for instance because an entry's
            // work threw. The emptiness test and the clearing share one lock, so a concurrent Add
            // either is seen here or finds the flag false and schedules.
            const std::lock_guard lock(inbox_->mutex_);
            if (inbox_->entries_.empty()) {
                inbox_->delivering_ = false;
                return;
            }
        }
        // delivering_ stays true here, so an Add in the meantime does not start a second routine.
        inbox_->Schedule();
    }

    bool done = false;

private:
    std::shared_ptr<ChannelInbox> inbox_;
};

bool ChannelInbox::Add(std::function<void()> work, bool received, std::size_t bytes,
                       std::function<void()> resume) {
    bool start = false;
    bool room = true;
    {
        const std::lock_guard lock(mutex_);
        entries_.push_back({std::move(work), received, bytes});
        if (received) {
            ++received_;
            bytes_ += bytes;
            // Tested after the entry is queued, so the entry that reaches a bound is still kept:
            // the 1024th waiting message is stored and returns false.
            room = !Held();
            if (!room && resume) resume_ = std::move(resume);
        }
        start = !delivering_;
        delivering_ = true;
    }
    if (start) Schedule();
    return room;
}

bool ChannelInbox::held() const {
    const std::lock_guard lock(mutex_);
    return Held();
}

void ChannelInbox::Schedule() {
    // The captured shared pointer keeps the inbox alive until the routine has its own; the inbox
    // must therefore be owned by a shared_ptr.
    ToMainThread([inbox = shared_from_this()] { FrameHub::OnStartCoroutine(Deliver(inbox)); });
}

engine::Routine ChannelInbox::Deliver(std::shared_ptr<ChannelInbox> inbox) {
    Delivering delivering(inbox);
    while (true) {
        // With 600 entries waiting, three frames take 256, 256 and 88.
        for (int taken = 0; taken < kDeliveredPerFrame; ++taken) {
            Entry entry;
            std::function<void()> resume;
            {
                const std::lock_guard lock(inbox->mutex_);
                if (inbox->entries_.empty()) {
                    inbox->delivering_ = false;
                    delivering.done = true;
                    co_return;
                }
                entry = std::move(inbox->entries_.front());
                inbox->entries_.pop_front();
                if (entry.received) {
                    --inbox->received_;
                    inbox->bytes_ -= entry.bytes;
                }
                // Both counts must fall to half, 512 messages and 4 MiB, before the sender
                // resumes. The gap below the bounds keeps it from stopping and starting at every
                // message.
                if (inbox->resume_ && inbox->received_ <= kHeldMessages / 2 &&
                    inbox->bytes_ <= kHeldBytes / 2)
                    resume = std::exchange(inbox->resume_, nullptr);
            }
            // Both calls run with the mutex released, so they may call Add or held on this inbox
            // without deadlock.
            if (resume) resume();
            entry.work();
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Tavrin::Transport
