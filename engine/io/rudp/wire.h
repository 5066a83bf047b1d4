#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/endpoint.h"
#include "engine/io/rudp/message_id.h"

namespace engine::io::rudp {

/// Since the peer started. The protocol classes read no clock, so that tests can step it.
using Time = std::chrono::milliseconds;

inline constexpr std::size_t kIpUdpHeaderSize = 28;  ///< Counted in every MTU.
inline constexpr std::size_t kMaxMessageSize = 1024 * 1024;
inline constexpr std::uint32_t kSerialMask = 0xffffff;  ///< Datagram, message and order numbers have 24 bits.

/// The full number, nearest to `near`, that a 24-bit serial stands for.
constexpr std::int64_t Unwrap(std::uint32_t serial, std::int64_t near) {
    const std::int64_t ahead = (serial - near) & kSerialMask;
    return near + (ahead <= kSerialMask / 2 ? ahead : ahead - (kSerialMask + 1));
}

/// Builds a datagram or a message. Numbers are big-endian; serials alone are little-endian.
class Writer {
public:
    Writer() = default;
    explicit Writer(MessageId id) { U8(static_cast<std::uint8_t>(id)); }

    Writer& U8(std::uint8_t value) { return Number(value, 1); }
    Writer& U16(std::uint16_t value) { return Number(value, 2); }
    Writer& U32(std::uint32_t value) { return Number(value, 4); }
    Writer& U64(std::uint64_t value) { return Number(value, 8); }
    Writer& Serial(std::uint32_t value);
    Writer& Bytes(std::string_view bytes);
    Writer& Address(const Endpoint& endpoint);
    /// The 16 bytes that mark a datagram outside any connection.
    Writer& Magic();

    std::string Take() { return std::move(bytes_); }

private:
    Writer& Number(std::uint64_t value, int size);

    std::string bytes_;
};

/// Reads what Writer writes. After any failure it gives zeros, and `ok` stays false.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Number(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Number(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Number(4)); }
    std::uint64_t U64() { return Number(8); }
    MessageId Id() { return static_cast<MessageId>(U8()); }
    std::uint32_t Serial();
    std::string_view Bytes(std::size_t count);
    void SkipAddress();
    void ExpectMagic();
    void Expect(bool condition) { ok_ = ok_ && condition; }

    bool ok() const { return ok_; }
    std::size_t remaining() const { return ok_ ? rest_.size() : 0; }

private:
    std::uint64_t Number(std::size_t size);

    std::string_view rest_;
    bool ok_ = true;
};

}  // namespace engine::io::rudp
