#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/net/proto/opcodes.h"

namespace game {

/// Bodies of this many bytes or more travel compressed, whichever side sends them.
inline constexpr std::int32_t kCompressSize = 1024;
/// The largest body accepted, as it travels and once inflated.
inline constexpr std::size_t kMaxBodySize = 16 << 20;

/// On the reliable-UDP link, frames are cut into packets of this message id and at most this many bytes.
inline constexpr std::uint8_t kUdpMessageId = 134;
inline constexpr std::size_t kUdpChunkSize = 500;

/// Bytes that cannot be a frame. The stream they came from is unusable.
class FrameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The frame header. On the wire: flag, a zero, then opcode and length in little-endian order.
struct Packet {
    static constexpr std::size_t size = 8;

    std::uint8_t m_compress = 0;
    std::uint16_t m_opcode = 0;
    std::int32_t m_size = 0;
};

/// One received message, its body already inflated.
struct Frame {
    opclient_t opcode{};
    std::string body;
};

/// Header and body, ready to send.
std::string BuildFrame(opclient_t opcode, std::string_view body = {});

/// Recovers whole frames from a byte stream that arrives in arbitrary pieces.
class FrameReader {
public:
    explicit FrameReader(std::size_t largest_body = kMaxBodySize) : largest_body_(largest_body) {}

    /// The largest body, as it travels and once inflated, of the frames not read yet.
    void set_largest_body(std::size_t largest) { largest_body_ = largest; }
    void Append(std::string_view bytes);
    /// The next complete frame, if there is one. Throws FrameError, after every sound frame before the bad
    /// one.
    std::optional<Frame> Next();
    /// Bytes received and not yet read as frames.
    std::size_t buffered() const { return stream_.size() - position_; }

private:
    std::string stream_;
    std::size_t position_ = 0;
    std::size_t largest_body_;
};

}  // namespace game
