#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io::rudp {

enum class Reliability : std::uint8_t {
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
    kReliableSequenced = 4,
};

/// A message, or one piece of a message too long for a datagram.
struct Segment {
    struct Split {
        std::uint32_t count = 0;
        std::uint16_t id = 0;
        std::uint32_t index = 0;
    };

    static constexpr std::size_t kMaxHeaderSize = 23;
    static constexpr int kChannelCount = 32;

    Reliability reliability = Reliability::kUnreliable;
    std::uint32_t number = 0;    ///< Reliable kinds only: tells a resend from a new segment.
    std::uint32_t sequence = 0;  ///< Sequenced kinds only.
    std::uint32_t order = 0;     ///< Ordered and sequenced kinds only, like `channel`.
    std::uint8_t channel = 0;
    std::optional<Split> split;
    std::string bytes;

    bool is_reliable() const { return reliability >= Reliability::kReliable; }
};

/// What travels on an open connection: numbered segments, or word of which numbers arrived or were missed.
struct Datagram {
    enum class Kind { kData, kAck, kNak };

    /// Inclusive.
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
    };

    static constexpr std::size_t kHeaderSize = 4;

    Kind kind = Kind::kData;
    std::uint32_t number = 0;
    std::vector<Segment> segments;
    std::vector<Range> ranges;
};

/// Whether the bytes claim to belong to an open connection rather than to the handshake before it.
bool IsConnectedDatagram(std::string_view bytes);

std::string Encode(const Datagram& datagram);

/// None unless the whole datagram is well formed.
std::optional<Datagram> Decode(std::string_view bytes);

}  // namespace engine::io::rudp
