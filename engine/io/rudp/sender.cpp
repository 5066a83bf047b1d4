/*
 * Turns messages into numbered segments and datagrams, and decides when a reliable segment is sent
 * again. Queue cuts a reliable message into pieces, which wait until Flush admits them to the
 * window; an admitted piece stays in flight until a datagram that carried it is acknowledged. The
 * history links datagram numbers, which receipts name, to the segments inside, so that OnReceipt
 * can retire or hasten them. Acknowledgements also feed the round-trip estimate that sets later
 * resend times.
 */
#include "engine/io/rudp/sender.h"

#include <algorithm>
#include <cmath>

namespace engine::io::rudp {
namespace {

using namespace std::chrono_literals;

// The window is fixed: a battle's traffic is small and steady, and on its lossy links a loss is no sign of
// congestion. Resends still back off.
constexpr std::size_t kWindowBytes = 64 * 1024;
// Limits the span from the oldest unacknowledged segment to the next new one, so those
// acknowledged in between still count.
constexpr std::int64_t kWindowSegments = 512;
constexpr std::size_t kHistoryLength = 2048;

constexpr Time kFirstResendDelay = 200ms;
constexpr Time kResendMargin = 30ms;  ///< For a peer that collects its acknowledgements before sending them.
constexpr Time kMaxBackedOffDelay = 1s;
constexpr int kMaxDoublings = 3;

}  // namespace

void Sender::Queue(std::string_view message, Reliability reliability) {
    Segment segment{.reliability = reliability};
    if (!segment.is_reliable()) {
        segment.bytes = message;
        unreliable_.push_back(std::move(segment));
        return;
    }
    if (reliability == Reliability::kReliableOrdered) segment.order = next_order_++ & kSerialMask;

    const std::size_t piece_size = capacity_ - Segment::kMaxHeaderSize;
    // Rounds up: with pieces of 1000 bytes, a message of 2500 gives (2500 + 999) / 1000 = 3
    // pieces, of 1000, 1000 and 500. They share one order number and one split id.
    const auto count = static_cast<std::uint32_t>((message.size() + piece_size - 1) / piece_size);
    if (count > 1) segment.split = {.count = count, .id = next_split_++};
    for (std::uint32_t index = 0; index < count; ++index) {
        if (segment.split) segment.split->index = index;
        segment.bytes = message.substr(index * piece_size, piece_size);
        waiting_.push_back(segment);
    }
    waiting_bytes_ += message.size();
}

void Sender::OnReceipt(const Datagram& receipt, Time now) {
    for (const auto [first, last] : receipt.ranges) {
        // Walks the history, not the range, which the peer may make as wide as it likes.
        const std::int64_t begin = Unwrap(first, next_datagram_);
        // The keys are full numbers, the wire has 24 bits: with next_datagram_ at 0x1000005, a
        // serial of 0xfffffe unwraps to seven below it. A repeated ACK finds its entries already
        // erased.
        auto sent = history_.lower_bound(begin);
        while (sent != history_.end() && sent->first <= begin + (last - first)) {
            if (receipt.kind == Datagram::Kind::kAck) {
                Acknowledge(sent->second, now);
                sent = history_.erase(sent);
            } else {
                Hasten(sent->first, sent->second, now);
                ++sent;  // It may only have been overtaken, and still be acknowledged.
            }
        }
    }
}

void Sender::Acknowledge(const SentDatagram& datagram, Time now) {
    // A resend travels under a new datagram number, so every sample is unambiguous. Smoothed as in RFC 6298.
    const auto sample = static_cast<double>((now - datagram.sent_at).count());
    if (round_trip_ms_) {
        // Measured against the mean from before this sample: after 100 ms and then 140 ms, the
        // spread goes from 50 to 47.5 and the mean from 100 to 105.
        round_trip_spread_ms_ += (std::abs(sample - *round_trip_ms_) - round_trip_spread_ms_) / 4;
        *round_trip_ms_ += (sample - *round_trip_ms_) / 8;
    } else {
        round_trip_spread_ms_ = sample / 2;
        round_trip_ms_ = sample;
    }

    for (const std::int64_t number : datagram.segments) {
        // A segment may have travelled in several datagrams; only the first acknowledgement still
        // finds it, so its bytes are subtracted once.
        if (const auto done = in_flight_.extract(number))
            in_flight_bytes_ -= done.mapped().segment.bytes.size();
    }
}

void Sender::Hasten(std::int64_t number, const SentDatagram& datagram, Time now) {
    for (const std::int64_t segment : datagram.segments) {
        const auto found = in_flight_.find(segment);
        // A segment resent since then is left alone, as the NAK says nothing about its later copy.
        if (found != in_flight_.end() && found->second.last_datagram == number) found->second.resend_at = now;
    }
}

std::vector<Datagram> Sender::Flush(Time now) {
    Admit();
    std::vector<Datagram> datagrams;
    std::size_t room = 0;
    // Ascending numbers put resends ahead of newly admitted segments, whose zero resend_at makes
    // them due at once.
    for (auto& [number, flight] : in_flight_) {
        if (flight.resend_at > now) continue;
        Pack(flight.segment, datagrams, room);
        flight.resend_at = now + ResendDelay(flight.sends++);
        flight.last_datagram = next_datagram_ - 1;
        SentDatagram& sent = history_[flight.last_datagram];
        sent.sent_at = now;
        sent.segments.push_back(number);
    }
    // These enter no history, so a receipt for them changes nothing and they are not resent.
    for (Segment& segment : unreliable_) Pack(std::move(segment), datagrams, room);
    unreliable_.clear();
    while (history_.size() > kHistoryLength) history_.erase(history_.begin());
    return datagrams;
}

void Sender::Admit() {
    // The bytes are checked before a segment is admitted, so the last one may overshoot the window
    // by less than its own size.
    while (!waiting_.empty() && in_flight_bytes_ < kWindowBytes &&
           (in_flight_.empty() || next_segment_ - in_flight_.begin()->first < kWindowSegments)) {
        Segment segment = std::move(waiting_.front());
        waiting_.pop_front();
        segment.number = next_segment_ & kSerialMask;
        waiting_bytes_ -= segment.bytes.size();
        in_flight_bytes_ += segment.bytes.size();
        in_flight_.emplace(next_segment_++, InFlight{std::move(segment)});
    }
}

void Sender::Pack(Segment segment, std::vector<Datagram>& datagrams, std::size_t& room) {
    const std::size_t size = Segment::kMaxHeaderSize + segment.bytes.size();
    // Flush starts with no room, so its first segment opens a datagram. A full piece from Queue
    // plus the largest header fills one exactly.
    if (size > room) {
        datagrams.push_back({.number = static_cast<std::uint32_t>(next_datagram_++ & kSerialMask)});
        room = capacity_;
    }
    room -= size;
    datagrams.back().segments.push_back(std::move(segment));
}

Time Sender::ResendDelay(int earlier_sends) const {
    const Time measured = round_trip_ms_
                              ? Time(std::lround(*round_trip_ms_ + 4 * round_trip_spread_ms_)) + kResendMargin
                              : kFirstResendDelay;
    // Before any measurement the delays run 200, 400, 800 and then 1000 ms, as 1600 is capped. A
    // measured delay above the cap is used without doubling.
    const Time backed_off = measured * (1 << std::min(earlier_sends, kMaxDoublings));
    return std::max(measured, std::min(backed_off, kMaxBackedOffDelay));
}

}  // namespace engine::io::rudp
