/*
 * Carries messages over datagrams that may be lost, doubled or reordered. Send cuts a message into
 * segments on send_queue_; Flush numbers as many as the windows allow, moves them to send_buffer_
 * and sends them, again if need be, until Input sees them acknowledged. Arriving data waits in
 * receive_buffer_ until its turn, then moves to receive_queue_, where Recv joins it up. Time comes
 * only from the caller: Update sets the clock and decides when Flush runs. Nothing here locks, so
 * calls on one object must not overlap.
 */
#include "engine/io/kcp/kcp.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace engine::io::kcp {
namespace {

// This floor of the resend time-out replaces the one below while NoDelay's first argument is not
// zero. Times here are in the units of the clock that Update is given.
constexpr std::uint32_t kRtoNoDelay = 30;
constexpr std::uint32_t kRtoMin = 100;
constexpr std::int32_t kRtoDefault = 200;
constexpr std::int32_t kRtoMax = 60000;
// The four commands must stay consecutive, as Input accepts whatever lies between the first and
// the last.
constexpr std::uint8_t kPush = 81;
constexpr std::uint8_t kAck = 82;
constexpr std::uint8_t kWindowAsk = 83;
constexpr std::uint8_t kWindowTell = 84;
// These two are bits of probe_, so both requests can wait for the same flush.
constexpr std::uint32_t kAskSend = 1;
constexpr std::uint32_t kAskTell = 2;
constexpr std::uint32_t kSendWindow = 32;
constexpr std::uint32_t kReceiveWindow = 128;  ///< Also the most fragments one message may have.
constexpr int kDefaultMtu = 1400;
constexpr int kMinMtu = 50;
constexpr std::uint32_t kDefaultInterval = 100;
constexpr std::uint32_t kMinInterval = 10;
constexpr std::uint32_t kMaxInterval = 5000;
constexpr std::uint32_t kDeadLink = 20;
constexpr std::uint32_t kThresholdInit = 2;
constexpr std::uint32_t kThresholdMin = 2;
constexpr std::uint32_t kProbeInit = 7000;
constexpr std::uint32_t kProbeLimit = 120000;
constexpr int kFastAckLimit = 5;
/// A clock jump larger than this restarts the flush schedule instead of catching up.
constexpr std::int32_t kClockJump = 10000;

/// Sequence numbers and times wrap: compare them by their signed distance.
constexpr std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) {
    // Holds while the two are less than half the number range apart: 2 against 0xfffffffe gives 4,
    // so 2 counts as later although it is the smaller number.
    return static_cast<std::int32_t>(later - earlier);
}

void Put8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }
// Low byte first whatever the machine's own order, as Get16 and Get32 read it back.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
std::uint16_t Get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
// The casts come before the shifts because a byte would otherwise be promoted to a signed int,
// which a shift by 24 can overflow. The caller must have checked that four bytes are there.
std::uint32_t Get32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

Kcp::Kcp(std::uint32_t conversation, Output output)
    : conversation_(conversation),
      output_(std::move(output)),
      mtu_(kDefaultMtu),
      mss_(kDefaultMtu - kOverhead),
      ssthresh_(kThresholdInit),
      rto_(kRtoDefault),
      min_rto_(kRtoMin),
      send_window_(kSendWindow),
      receive_window_(kReceiveWindow),
      remote_window_(kReceiveWindow),
      interval_(kDefaultInterval),
      flush_at_(kDefaultInterval),
      dead_link_(kDeadLink),
      fast_limit_(kFastAckLimit) {
    pending_.reserve(static_cast<std::size_t>(mtu_));
}

// Only queues: the segments leave with a later Flush. Gives -1 for an empty message and -2 for one
// that needs too many segments.
int Kcp::Send(std::span<const std::uint8_t> message) {
    if (message.empty()) return -1;
    const auto mss = static_cast<std::size_t>(mss_);
    if (stream_ && !send_queue_.empty()) {
        // A stream tops up the last queued segment before it starts a new one.
        auto& last = send_queue_.back();
        // The inner min keeps the subtraction from wrapping when the last segment is longer than
        // mss, as it can be after SetMtu has lowered it.
        const std::size_t room = mss - std::min(mss, last.data.size());
        const std::size_t taken = std::min(room, message.size());
        last.data.insert(last.data.end(), message.begin(),
                         message.begin() + static_cast<std::ptrdiff_t>(taken));
        message = message.subspan(taken);
        if (message.empty()) return 0;
    }
    // Rounds up: with an mss of 1000, a message of 2500 bytes takes 3 segments of 1000, 1000 and
    // 500.
    const std::size_t count = (message.size() + mss - 1) / mss;
    // At most 127 segments pass. The receiver hands over a message only once all of it is in its
    // queue, and that queue takes at least 128, so a longer message could wait there for ever.
    if (count >= kReceiveWindow) return -2;
    for (std::size_t i = 0; i < count; ++i) {
        Segment segment;
        const std::size_t size = std::min(mss, message.size() - i * mss);
        segment.data.assign(message.begin() + static_cast<std::ptrdiff_t>(i * mss),
                            message.begin() + static_cast<std::ptrdiff_t>(i * mss + size));
        // Counts down to 0 at the last segment, so three segments carry 2, 1 and 0, and the
        // receiver sees from the first how many follow. In a stream each segment stands alone.
        segment.fragment = stream_ ? 0 : static_cast<std::uint8_t>(count - i - 1);
        send_queue_.push_back(std::move(segment));
    }
    return 0;
}

int Kcp::PeekSize() const {
    if (receive_queue_.empty()) return -1;
    const auto& first = receive_queue_.front();
    if (first.fragment == 0) return static_cast<int>(first.data.size());
    // The first fragment number tells how many must follow: with 2 there, the message is complete
    // only once three segments are queued.
    if (receive_queue_.size() < static_cast<std::size_t>(first.fragment) + 1) return -1;
    int size = 0;
    for (const auto& segment : receive_queue_) {
        size += static_cast<int>(segment.data.size());
        if (segment.fragment == 0) break;
    }
    return size;
}

// Gives the message's size, or -1 when nothing is queued, -2 when the message is still incomplete
// and -3 when it does not fit into out. After a negative result the queue is as it was, so the
// caller can try again with more room.
int Kcp::Recv(std::span<std::uint8_t> out) {
    if (receive_queue_.empty()) return -1;
    const int size = PeekSize();
    if (size < 0) return -2;
    if (static_cast<std::size_t>(size) > out.size()) return -3;
    const bool was_full = receive_queue_.size() >= receive_window_;
    std::size_t copied = 0;
    while (!receive_queue_.empty()) {
        Segment segment = std::move(receive_queue_.front());
        receive_queue_.pop_front();
        // Not memcpy: a peer may send empty fragments, whose buffers are null, and memcpy takes no null
        // source even for no bytes.
        std::ranges::copy(segment.data, out.begin() + static_cast<std::ptrdiff_t>(copied));
        copied += segment.data.size();
        if (segment.fragment == 0) break;
    }
    // The segments just taken made room in the queue, so those held back by a full window can move
    // up now.
    MoveReceived();
    // The peer stopped sending when our window closed: tell it the window is open again.
    if (was_full && receive_queue_.size() < receive_window_) probe_ |= kAskTell;
    return size;
}

void Kcp::MoveReceived() {
    // Stops at the first gap or when the queue is full. receive_next_ moves with the segments, and
    // Flush sends it to the peer as the serial below which everything has arrived.
    while (!receive_buffer_.empty() && receive_buffer_.front().serial == receive_next_ &&
           receive_queue_.size() < receive_window_) {
        receive_queue_.push_back(std::move(receive_buffer_.front()));
        receive_buffer_.pop_front();
        ++receive_next_;
    }
}

// Takes one datagram, which may hold several segments. Gives -1 when it is too short or of another
// conversation, -2 when a segment claims more bytes than are left and -3 for an unknown command.
// Segments ahead of the bad one have taken effect by then.
int Kcp::Input(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < static_cast<std::size_t>(kOverhead)) return -1;
    const std::uint32_t previous_una = send_una_;
    bool acked = false;
    std::uint32_t max_ack = 0, latest_ts = 0;
    const std::uint8_t* at = datagram.data();
    std::size_t left = datagram.size();
    while (left >= static_cast<std::size_t>(kOverhead)) {
        Segment segment;
        segment.conversation = Get32(at);
        segment.command = at[4];
        segment.fragment = at[5];
        segment.window = Get16(at + 6);
        segment.timestamp = Get32(at + 8);
        segment.serial = Get32(at + 12);
        segment.unacknowledged = Get32(at + 16);
        const std::uint32_t length = Get32(at + 20);
        at += kOverhead;
        left -= kOverhead;
        if (segment.conversation != conversation_) return -1;
        if (left < length) return -2;
        if (segment.command < kPush || segment.command > kWindowTell) return -3;
        remote_window_ = segment.window;
        // Every segment, whatever its command, also acknowledges all serials before this one,
        // which makes up for lost single acknowledgements.
        ParseUna(segment.unacknowledged);
        ShrinkBuffer();
        if (segment.command == kAck) {
            // The peer echoes the time of sending, so the difference is the round trip. A time
            // ahead of our clock gives no sample.
            if (Diff(current_, segment.timestamp) >= 0) UpdateAck(Diff(current_, segment.timestamp));
            ParseAck(segment.serial);
            ShrinkBuffer();
            // Keeps the highest serial acknowledged in this datagram, so that ParseFastAck runs
            // once for it and not once for each acknowledgement.
            if (!acked || Diff(segment.serial, max_ack) > 0) {
                acked = true;
                max_ack = segment.serial;
                latest_ts = segment.timestamp;
            }
        } else if (segment.command == kPush) {
            // Data past the window is dropped without an acknowledgement, so the peer sends it
            // again later. Data from before receive_next_ is acknowledged but not stored: the
            // earlier acknowledgement may have been lost, and the peer would go on resending.
            if (Diff(segment.serial, receive_next_ + receive_window_) < 0) {
                acks_.emplace_back(segment.serial, segment.timestamp);
                if (Diff(segment.serial, receive_next_) >= 0) {
                    segment.data.assign(at, at + length);
                    ParseData(std::move(segment));
                }
            }
        } else if (segment.command == kWindowAsk) {
            probe_ |= kAskTell;
        }
        at += length;
        left -= length;
    }
    if (acked) ParseFastAck(max_ack);
    (void)latest_ts;

    // The congestion window grows only when the oldest unacknowledged serial has moved on, and at
    // most once per datagram.
    if (Diff(send_una_, previous_una) > 0 && congestion_window_ < remote_window_) {
        const auto mss = static_cast<std::uint32_t>(mss_);
        if (congestion_window_ < ssthresh_) {
            ++congestion_window_;
            increase_ += mss;
        } else {
            // Past the threshold, growth is gathered in bytes. With an mss of 1000, a window of 10
            // and increase_ at 10000, one datagram adds 100 + 62, and the window grows once
            // increase_ reaches 11000. The max keeps the divisor below from being zero.
            increase_ = std::max(increase_, mss);
            increase_ += (mss * mss) / increase_ + (mss / 16);
            if ((congestion_window_ + 1) * mss <= increase_) congestion_window_ = (increase_ + mss - 1) / mss;
        }
        // The rounding up above can take the window past the peer's: from 10 it may step to 12
        // where the peer allows 11.
        if (congestion_window_ > remote_window_) {
            congestion_window_ = remote_window_;
            increase_ = remote_window_ * mss;
        }
    }
    return 0;
}

// Keeps a running mean and spread of the round trip. A first sample of 100 gives a mean of 100 and
// a spread of 50, so with an interval of 100 the time-out is 100 + 200 = 300. A second sample of
// 180 gives 110 and 57, and so 338.
void Kcp::UpdateAck(std::int32_t rtt) {
    if (smoothed_rtt_ == 0) {
        smoothed_rtt_ = rtt;
        rtt_variance_ = rtt / 2;
    } else {
        const std::int32_t delta = std::abs(rtt - smoothed_rtt_);
        rtt_variance_ = (3 * rtt_variance_ + delta) / 4;
        // Never less than 1, as 0 stands for no sample yet.
        smoothed_rtt_ = std::max((7 * smoothed_rtt_ + rtt) / 8, 1);
    }
    // Acknowledgements leave only with a flush, so the margin is at least one interval.
    const std::int32_t rto =
        smoothed_rtt_ + std::max(static_cast<std::int32_t>(interval_), 4 * rtt_variance_);
    rto_ = std::clamp(rto, static_cast<std::int32_t>(min_rto_), kRtoMax);
}

// send_una_ is the oldest serial still unacknowledged, or the next new one when none is. It must
// be brought up to date after segments leave send_buffer_, since the window and the range checks
// count from it.
void Kcp::ShrinkBuffer() { send_una_ = send_buffer_.empty() ? send_next_ : send_buffer_.front().serial; }

void Kcp::ParseAck(std::uint32_t serial) {
    // Only serials in flight count: from send_una_ up to, but not including, send_next_.
    if (Diff(serial, send_una_) < 0 || Diff(serial, send_next_) >= 0) return;
    for (auto it = send_buffer_.begin(); it != send_buffer_.end(); ++it) {
        if (it->serial == serial) {
            send_buffer_.erase(it);
            return;
        }
        // The buffer is in serial order, so a larger serial means that this one was acknowledged
        // before.
        if (Diff(serial, it->serial) < 0) return;
    }
}

void Kcp::ParseUna(std::uint32_t una) {
    while (!send_buffer_.empty() && Diff(una, send_buffer_.front().serial) > 0) send_buffer_.pop_front();
}

// Counts, for each segment older than the acknowledged one, how often it was passed over. If 7 is
// acknowledged while 5 and 6 are outstanding, both count one more; at fast_resend_ Flush sends
// them again without waiting for their time-out.
void Kcp::ParseFastAck(std::uint32_t serial) {
    if (Diff(serial, send_una_) < 0 || Diff(serial, send_next_) >= 0) return;
    for (auto& segment : send_buffer_) {
        if (Diff(serial, segment.serial) < 0) break;
        if (serial != segment.serial) ++segment.fast_ack;
    }
}

void Kcp::ParseData(Segment segment) {
    const std::uint32_t serial = segment.serial;
    if (Diff(serial, receive_next_ + receive_window_) >= 0 || Diff(serial, receive_next_) < 0) return;
    // Searches from the back, so a segment newer than all the others finds its place at once.
    auto it = receive_buffer_.end();
    while (it != receive_buffer_.begin()) {
        auto before = std::prev(it);
        if (before->serial == serial) return;  // A duplicate.
        if (Diff(serial, before->serial) > 0) break;
        it = before;
    }
    receive_buffer_.insert(it, std::move(segment));
    // The new segment may have closed the gap that held back the ones after it.
    MoveReceived();
}

// Counts only what waits for Recv, so a caller that stops reading closes the window and thereby
// slows the peer.
std::uint16_t Kcp::UnusedWindow() const {
    const auto queued = static_cast<std::uint32_t>(receive_queue_.size());
    return static_cast<std::uint16_t>(queued < receive_window_ ? receive_window_ - queued : 0);
}

// Packs segments together and sends the datagram first when this one would take it past the mtu.
// The order and widths of the fields must match what Input reads: 24 bytes, then the data.
void Kcp::Encode(const Segment& segment) {
    if (pending_.size() + kOverhead + segment.data.size() > static_cast<std::size_t>(mtu_)) FlushPending();
    Put32(pending_, segment.conversation);
    Put8(pending_, segment.command);
    Put8(pending_, segment.fragment);
    Put16(pending_, segment.window);
    Put32(pending_, segment.timestamp);
    Put32(pending_, segment.serial);
    Put32(pending_, segment.unacknowledged);
    Put32(pending_, static_cast<std::uint32_t>(segment.data.size()));
    pending_.insert(pending_.end(), segment.data.begin(), segment.data.end());
}

void Kcp::FlushPending() {
    if (pending_.empty()) return;
    // The buffer is emptied right afterwards, so output_ must be done with the bytes when it
    // returns.
    output_(pending_);
    pending_.clear();
}

void Kcp::Flush() {
    // Before the first Update there is no clock to stamp segments with.
    if (!updated_) return;
    Segment control;
    control.conversation = conversation_;
    control.command = kAck;
    control.window = UnusedWindow();
    control.unacknowledged = receive_next_;

    for (const auto& [serial, timestamp] : acks_) {
        control.serial = serial;
        control.timestamp = timestamp;
        Encode(control);
    }
    acks_.clear();

    if (remote_window_ == 0) {
        // The peer's window is shut: ask it now and then, backing off, whether it has opened.
        if (probe_wait_ == 0) {
            // The first flush that finds the window shut only starts the wait. Later waits grow by
            // half, from 7000 to 10500 and 15750, up to 120000.
            probe_wait_ = kProbeInit;
            probe_at_ = current_ + probe_wait_;
        } else if (Diff(current_, probe_at_) >= 0) {
            probe_wait_ = std::min(std::max(probe_wait_, kProbeInit) * 3 / 2, kProbeLimit);
            probe_at_ = current_ + probe_wait_;
            probe_ |= kAskSend;
        }
    } else {
        probe_at_ = 0;
        probe_wait_ = 0;
    }
    // The last acknowledgement left its serial and time in this segment, and a window message
    // carries neither.
    control.serial = 0;
    control.timestamp = 0;
    if (probe_ & kAskSend) {
        control.command = kWindowAsk;
        Encode(control);
    }
    if (probe_ & kAskTell) {
        control.command = kWindowTell;
        Encode(control);
    }
    probe_ = 0;

    std::uint32_t window = std::min(send_window_, remote_window_);
    if (!no_congestion_) window = std::min(congestion_window_, window);
    // The window limits the serials in flight, not the bytes: with send_una_ at 10 and a window of
    // 4, serials 10 to 13 may be out. An acknowledged 11 frees no place while 10 is missing.
    while (!send_queue_.empty() && Diff(send_next_, send_una_ + window) < 0) {
        Segment segment = std::move(send_queue_.front());
        send_queue_.pop_front();
        segment.conversation = conversation_;
        segment.command = kPush;
        segment.window = control.window;
        segment.timestamp = current_;
        segment.serial = send_next_++;
        segment.unacknowledged = receive_next_;
        segment.resend_at = current_;
        segment.rto = static_cast<std::uint32_t>(rto_);
        send_buffer_.push_back(std::move(segment));
    }

    // Zero turns early resending off by setting a count that fast_ack does not reach in practice.
    const std::uint32_t resend = fast_resend_ > 0 ? static_cast<std::uint32_t>(fast_resend_) : 0xffffffffU;
    // Without nodelay the first wait is an eighth longer: 225 for an rto_ of 200.
    const std::uint32_t rto_min = nodelay_ == 0 ? static_cast<std::uint32_t>(rto_) >> 3 : 0;
    bool lost = false;
    bool fast_resent = false;
    for (auto& segment : send_buffer_) {
        bool send = false;
        if (segment.transmissions == 0) {
            send = true;
            ++segment.transmissions;
            segment.rto = static_cast<std::uint32_t>(rto_);
            segment.resend_at = current_ + segment.rto + rto_min;
        } else if (Diff(current_, segment.resend_at) >= 0) {
            send = true;
            ++segment.transmissions;
            // Without nodelay the wait at least doubles with each loss: 200, 400, 800. With 1 it
            // grows by half of itself, to 300 and 450; from 2 on by half of the current rto_, to
            // 300 and 400 while that stays at 200.
            if (nodelay_ == 0) {
                segment.rto += std::max(segment.rto, static_cast<std::uint32_t>(rto_));
            } else {
                const std::uint32_t step = nodelay_ < 2 ? segment.rto : static_cast<std::uint32_t>(rto_);
                segment.rto += step / 2;
            }
            segment.resend_at = current_ + segment.rto;
            lost = true;
        } else if (segment.fast_ack >= resend &&
                   (static_cast<int>(segment.transmissions) <= fast_limit_ || fast_limit_ <= 0)) {
            send = true;
            ++segment.transmissions;
            // Counting starts again, so the segment must be passed over anew before another early
            // resend. Its rto stays as it is, unlike after a time-out.
            segment.fast_ack = 0;
            segment.resend_at = current_ + segment.rto;
            fast_resent = true;
        }
        if (send) {
            // Stamped anew for each transmission, as the peer echoes this time and UpdateAck
            // measures from it.
            segment.timestamp = current_;
            segment.window = control.window;
            segment.unacknowledged = receive_next_;
            Encode(segment);
            // Only sets the mark: the segment keeps being sent.
            if (segment.transmissions >= dead_link_) dead_ = true;
        }
    }
    FlushPending();

    const auto mss = static_cast<std::uint32_t>(mss_);
    if (fast_resent) {
        // A segment that others overtook shows that data still gets through, so the window falls
        // to half of what is in flight plus the resend count, and not to 1.
        ssthresh_ = std::max((send_next_ - send_una_) / 2, kThresholdMin);
        congestion_window_ = ssthresh_ + resend;
        increase_ = congestion_window_ * mss;
    }
    if (lost) {
        // A time-out is the graver sign and comes second, so that it overrides the values set
        // above. A window of 32 leaves a threshold of 16 and starts again from 1.
        ssthresh_ = std::max(window / 2, kThresholdMin);
        congestion_window_ = 1;
        increase_ = mss;
    }
    // With a window of 0 no new segment could leave, and so no acknowledgement would ever come to
    // widen it.
    if (congestion_window_ < 1) {
        congestion_window_ = 1;
        increase_ = mss;
    }
}

void Kcp::Update(std::uint32_t now) {
    current_ = now;
    if (!updated_) {
        updated_ = true;
        flush_at_ = now;
    }
    std::int32_t slap = Diff(now, flush_at_);
    if (slap >= kClockJump || slap < -kClockJump) {
        flush_at_ = now;
        slap = 0;
    }
    if (slap >= 0) {
        flush_at_ += interval_;
        // Adding the interval keeps the flushes evenly spaced. With a flush due at 1000 and an
        // interval of 100, a call at 1030 sets the next to 1100; a call at 1250 is too late for
        // that and sets 1350.
        if (Diff(now, flush_at_) >= 0) flush_at_ = now + interval_;
        Flush();
    }
}

// Tells when Update should next be called, so that a caller can sleep until then; now itself means
// at once. It changes nothing, and a Send or Input in between can make the answer out of date.
std::uint32_t Kcp::Check(std::uint32_t now) const {
    if (!updated_) return now;
    std::uint32_t flush_at = flush_at_;
    if (Diff(now, flush_at) >= kClockJump || Diff(now, flush_at) < -kClockJump) flush_at = now;
    if (Diff(now, flush_at) >= 0) return now;
    auto soonest = static_cast<std::uint32_t>(Diff(flush_at, now));
    for (const auto& segment : send_buffer_) {
        const std::int32_t due = Diff(segment.resend_at, now);
        if (due <= 0) return now;
        soonest = std::min(soonest, static_cast<std::uint32_t>(due));
    }
    // The wait is never longer than one interval, even when the next flush and resend lie further
    // off.
    return now + std::min(soonest, interval_);
}

// A negative argument leaves its setting alone. The new floor reaches rto_ only with the next
// round trip that UpdateAck takes in.
void Kcp::NoDelay(int nodelay, int interval, int resend, int no_congestion) {
    if (nodelay >= 0) {
        nodelay_ = nodelay;
        min_rto_ = nodelay ? kRtoNoDelay : kRtoMin;
    }
    if (interval >= 0)
        interval_ = std::clamp(static_cast<std::uint32_t>(interval), kMinInterval, kMaxInterval);
    if (resend >= 0) fast_resend_ = resend;
    if (no_congestion >= 0) no_congestion_ = no_congestion != 0;
}

// Zero or a negative number leaves that window as it is.
void Kcp::WndSize(int send_window, int receive_window) {
    if (send_window > 0) send_window_ = static_cast<std::uint32_t>(send_window);
    // The window must hold the largest message, so it never drops below the fragment limit.
    if (receive_window > 0)
        receive_window_ = std::max(static_cast<std::uint32_t>(receive_window), kReceiveWindow);
}

int Kcp::SetMtu(int mtu) {
    // A refused size changes nothing. The floor also keeps mss_ above zero, which Send divides by.
    if (mtu < kMinMtu) return -1;
    mtu_ = mtu;
    mss_ = mtu - kOverhead;
    pending_.reserve(static_cast<std::size_t>(mtu));
    return 0;
}

}  // namespace engine::io::kcp
