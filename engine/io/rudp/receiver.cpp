/*
 * Answers datagram numbers with receipts and turns segments into whole messages. Accept drops
 * repeats of reliable segments, Join gathers split ones, and Deliver holds ordered messages until
 * their turn on their channel. Both stores charge the same held_bytes_, which Release pays back.
 */
#include "engine/io/rudp/receiver.h"

#include "engine/io/rudp/wire.h"

namespace engine::io::rudp {
namespace {

constexpr std::int64_t kMaxSegmentsAhead = 16 * 1024;
constexpr std::size_t kEntryOverhead = 128;  ///< Charged per held string, so that tiny ones count too.

}  // namespace

std::vector<Datagram> Receiver::Receipts(std::uint32_t datagram_number) {
    std::vector<Datagram> receipts{
        {.kind = Datagram::Kind::kAck, .ranges = {{datagram_number, datagram_number}}}};
    const std::int64_t number = Unwrap(datagram_number, next_datagram_);
    // With 5 expected, datagram 8 is acknowledged, 5 to 7 are reported missing, and 9 is expected
    // next. A late 6 then gets only its acknowledgement.
    if (number > next_datagram_) {
        const auto first = static_cast<std::uint32_t>(next_datagram_ & kSerialMask);
        const auto last = static_cast<std::uint32_t>((number - 1) & kSerialMask);
        Datagram nak{.kind = Datagram::Kind::kNak, .ranges = {{first, last}}};
        // A gap that crosses the wrap becomes two ranges, so that neither runs backwards.
        if (first > last) nak.ranges = {{first, kSerialMask}, {0, last}};
        receipts.push_back(std::move(nak));
    }
    next_datagram_ = std::max(next_datagram_, number + 1);
    return receipts;
}

bool Receiver::Accept(Segment segment, std::vector<std::string>& messages) {
    if (segment.is_reliable()) {
        const std::int64_t number = Unwrap(segment.number, first_missing_);
        // Bounds arrived_, which grows for as long as an earlier segment is missing.
        if (number - first_missing_ > kMaxSegmentsAhead) return false;
        // A repeat is normal after a resend, so it is ignored without failing.
        if (!IsFirstArrival(number)) return true;
    }
    if (!segment.split) {
        Deliver(std::move(segment), messages);
    } else if (!Join(std::move(segment), messages)) {
        return false;
    }
    // Checked after delivery, so messages may have been appended even when this is false.
    return held_bytes_ <= max_held_bytes_;
}

bool Receiver::IsFirstArrival(std::int64_t number) {
    // arrived_ keeps only numbers past the first gap: with 3 missing and 4 and 5 held, the arrival
    // of 3 clears all three and moves first_missing_ to 6.
    if (number < first_missing_ || !arrived_.insert(number).second) return false;
    while (arrived_.erase(first_missing_) > 0) ++first_missing_;
    return true;
}

bool Receiver::Join(Segment piece, std::vector<std::string>& messages) {
    const auto [count, id, index] = *piece.split;
    // The first piece to arrive fixes the count that the others must match.
    Assembly& assembly = assemblies_.try_emplace(id, Assembly{.count = count}).first->second;
    assembly.size += piece.bytes.size();
    if (assembly.count != count || assembly.size > kMaxMessageSize || assembly.pieces.contains(index))
        return false;
    held_bytes_ += kEntryOverhead + piece.bytes.size();
    assembly.pieces.emplace(index, std::move(piece.bytes));
    if (assembly.pieces.size() < count) return true;

    // The last piece to arrive lends its channel and order to the whole.
    piece.bytes.clear();
    for (auto& entry : assembly.pieces) piece.bytes += Release(entry.second);
    assemblies_.erase(id);
    Deliver(std::move(piece), messages);
    return true;
}

void Receiver::Deliver(Segment whole, std::vector<std::string>& messages) {
    if (whole.reliability != Reliability::kReliableOrdered) return messages.push_back(std::move(whole.bytes));

    Channel& channel = channels_[whole.channel];
    const std::int64_t order = Unwrap(whole.order, channel.next);
    if (order < channel.next || channel.early.contains(order)) return;
    // Even a message that is due passes through early: with 5 and 6 held, 4 releases all three.
    held_bytes_ += kEntryOverhead + whole.bytes.size();
    channel.early.emplace(order, std::move(whole.bytes));
    while (auto due = channel.early.extract(channel.next)) {
        messages.push_back(Release(due.mapped()));
        ++channel.next;
    }
}

std::string Receiver::Release(std::string& held) {
    // The size must be read before the move empties the string, or the charge would not be fully
    // returned.
    held_bytes_ -= kEntryOverhead + held.size();
    return std::move(held);
}

}  // namespace engine::io::rudp
