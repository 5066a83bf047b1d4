/*
 * Translates datagrams between their structs and their wire form. The first byte tells data from
 * ACK and NAK; data goes on with a number and segments up to the end of the bytes, the other two
 * with a list of ranges. The read helpers don't report errors themselves: failures gather in the
 * shared Reader, and Decode checks it once at the end.
 */
#include "engine/io/rudp/datagram.h"

#include "engine/io/rudp/wire.h"

namespace engine::io::rudp {
namespace {

constexpr std::uint8_t kValidFlag = 0x80;
constexpr std::uint8_t kAckFlag = 0x40;
constexpr std::uint8_t kNakFlag = 0x20;
constexpr std::uint8_t kArrivalRateFlag = 0x20;  ///< What the NAK bit means in an ACK.
constexpr std::uint8_t kSplitFlag = 0x10;
constexpr int kReliabilityShift = 5;

bool IsSequenced(const Segment& segment) {
    return segment.reliability == Reliability::kUnreliableSequenced ||
           segment.reliability == Reliability::kReliableSequenced;
}

bool HasOrder(const Segment& segment) {
    return IsSequenced(segment) || segment.reliability == Reliability::kReliableOrdered;
}

// ReadSegment must mirror this field order. The longest header is 1 flag byte, 2 of length, three
// serials of 3, 1 of channel and 10 of split, which makes the 23 of kMaxHeaderSize.
void WriteSegment(Writer& out, const Segment& segment) {
    // The reliability fills the top three bits: a split kReliableOrdered segment gives 3 << 5 |
    // 0x10 = 0x70.
    out.U8(static_cast<int>(segment.reliability) << kReliabilityShift | (segment.split ? kSplitFlag : 0));
    // The length is counted in bits, so 100 bytes are written as 800 and 16 bits cover at most
    // 8191 bytes.
    out.U16(segment.bytes.size() * 8);
    if (segment.is_reliable()) out.Serial(segment.number);
    if (IsSequenced(segment)) out.Serial(segment.sequence);
    if (HasOrder(segment)) out.Serial(segment.order).U8(segment.channel);
    if (segment.split) out.U32(segment.split->count).U16(segment.split->id).U32(segment.split->index);
    out.Bytes(segment.bytes);
}

Segment ReadSegment(Reader& in) {
    Segment segment;
    const std::uint8_t flags = in.U8();
    segment.reliability = static_cast<Reliability>(flags >> kReliabilityShift);
    const std::size_t bit_count = in.U16();
    if (segment.is_reliable()) segment.number = in.Serial();
    if (IsSequenced(segment)) segment.sequence = in.Serial();
    if (HasOrder(segment)) {
        segment.order = in.Serial();
        segment.channel = in.U8();
    }
    if (flags & kSplitFlag) {
        // Braced initialisers are evaluated left to right, which keeps these reads in wire order.
        segment.split = {.count = in.U32(), .id = in.U16(), .index = in.U32()};
        // Also rejects a count of 0, as no index is below it.
        in.Expect(segment.split->index < segment.split->count);
    }
    // Rounds up to whole bytes: 9 bits take 2.
    segment.bytes = in.Bytes((bit_count + 7) / 8);
    // Three bits can hold 5 to 7, which name no reliability, so the cast value is checked here.
    in.Expect(bit_count > 0 && segment.reliability <= Reliability::kReliableSequenced &&
              segment.channel < Segment::kChannelCount);
    return segment;
}

void WriteRanges(Writer& out, const std::vector<Datagram::Range>& ranges) {
    out.U16(ranges.size());
    for (const auto [first, last] : ranges) {
        // A lone number is sent once: 7 to 7 becomes 1, 7, while 7 to 9 becomes 0, 7, 9.
        out.U8(first == last).Serial(first);
        if (first != last) out.Serial(last);
    }
}

std::vector<Datagram::Range> ReadRanges(Reader& in) {
    std::vector<Datagram::Range> ranges;
    // Stops at the first failed read, whatever count the datagram claimed.
    for (int count = in.U16(); count > 0 && in.ok(); --count) {
        const bool is_single = in.U8() != 0;
        const std::uint32_t first = in.Serial();
        const std::uint32_t last = is_single ? first : in.Serial();
        in.Expect(first <= last);
        ranges.push_back({first, last});
    }
    return ranges;
}

}  // namespace

bool IsConnectedDatagram(std::string_view bytes) { return Reader(bytes).U8() & kValidFlag; }

std::string Encode(const Datagram& datagram) {
    Writer out;
    if (datagram.kind == Datagram::Kind::kData) {
        out.U8(kValidFlag).Serial(datagram.number);
        for (const Segment& segment : datagram.segments) WriteSegment(out, segment);
    } else {
        out.U8(kValidFlag | (datagram.kind == Datagram::Kind::kAck ? kAckFlag : kNakFlag));
        WriteRanges(out, datagram.ranges);
    }
    return out.Take();
}

std::optional<Datagram> Decode(std::string_view bytes) {
    Reader in(bytes);
    Datagram datagram;
    const std::uint8_t flags = in.U8();
    in.Expect(flags & kValidFlag);
    // ACK has to be tested before NAK, because an ACK may carry the NAK bit with its other
    // meaning.
    if (flags & kAckFlag) {
        datagram.kind = Datagram::Kind::kAck;
        // The rate isn't used, but it must be read past to reach the ranges.
        if (flags & kArrivalRateFlag) in.U32();
        datagram.ranges = ReadRanges(in);
    } else if (flags & kNakFlag) {
        datagram.kind = Datagram::Kind::kNak;
        datagram.ranges = ReadRanges(in);
    } else {
        datagram.number = in.Serial();
        while (in.remaining() > 0) datagram.segments.push_back(ReadSegment(in));
    }
    if (!in.ok()) return std::nullopt;
    return datagram;
}

}  // namespace engine::io::rudp
