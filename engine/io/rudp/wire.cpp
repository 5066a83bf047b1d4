/*
 * Encodes and decodes the primitive fields of the protocol. Writer appends to one string and
 * returns itself for chaining; Reader consumes a view from the front, and all its reads pass
 * through Bytes, where a short input clears ok_ and turns every later read into zeros. Callers can
 * therefore read a whole structure and check ok once at the end.
 */
#include "engine/io/rudp/wire.h"

#include <arpa/inet.h>

#include <array>

namespace engine::io::rudp {
namespace {

using namespace std::string_view_literals;

// The sv suffix keeps the full length; taken as a C string, it would end at its first byte, a
// zero.
constexpr std::string_view kMagic = "\x00\xff\xff\x00\xfe\xfe\xfe\xfe\xfd\xfd\xfd\xfd\x12\x34\x56\x78"sv;
// Both sizes leave out the version byte before them: 4 + 2 here, and 2 + 2 + 4 + 16 + 4 = 28 for
// IPv6.
constexpr std::size_t kAddress4Size = 6;
constexpr std::size_t kAddress6Size = 28;

}  // namespace

Writer& Writer::Number(std::uint64_t value, int size) {
    // Highest byte first: 0x1234 in two bytes is written as 0x12, then 0x34.
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes_ += static_cast<char>(value >> shift);
    return *this;
}

Writer& Writer::Serial(std::uint32_t value) {
    return Number(value, 1).Number(value >> 8, 1).Number(value >> 16, 1);
}

Writer& Writer::Bytes(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

Writer& Writer::Address(const Endpoint& endpoint) {
    if (!endpoint.is_v6()) {
        in_addr address{};
        inet_pton(AF_INET, endpoint.address.c_str(), &address);
        // Inverted, so that routers which rewrite addresses inside payloads leave it alone.
        return U8(4).U32(~ntohl(address.s_addr)).U16(endpoint.port);
    }
    // The layout of a socket address: little-endian family, port, flow label, address, scope.
    std::array<char, 16> address{};
    // These bytes are already in network order and are copied as they are, neither swapped nor
    // inverted.
    inet_pton(AF_INET6, endpoint.address.c_str(), address.data());
    return U8(6).U8(AF_INET6).U8(0).U16(endpoint.port).U32(0).Bytes({address.data(), address.size()}).U32(0);
}

Writer& Writer::Magic() { return Bytes(kMagic); }

std::uint64_t Reader::Number(std::size_t size) {
    std::uint64_t value = 0;
    for (const char byte : Bytes(size)) value = value << 8 | static_cast<std::uint8_t>(byte);
    return value;
}

std::uint32_t Reader::Serial() {
    std::uint32_t value = 0;
    for (const int shift : {0, 8, 16}) value |= static_cast<std::uint32_t>(U8()) << shift;
    return value;
}

std::string_view Reader::Bytes(std::size_t count) {
    // Checked before the view is cut, so nothing is consumed on failure. The result points into
    // the caller's buffer and lives no longer than that.
    Expect(count <= rest_.size());
    if (!ok_) return {};
    const std::string_view bytes = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return bytes;
}

void Reader::SkipAddress() {
    const int version = U8();
    Expect(version == 4 || version == 6);
    Bytes(version == 4 ? kAddress4Size : kAddress6Size);
}

void Reader::ExpectMagic() { Expect(Bytes(kMagic.size()) == kMagic); }

}  // namespace engine::io::rudp
