#include "host/avatar/paint/binary_stream.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace Tavrin::Paint {
namespace {

static_assert(std::endian::native == std::endian::little, "the saved bytes are the machine's own order");

constexpr int kLongestLength = 5;  // 7-bit groups of a 32-bit length

}  // namespace

void BinaryWriter::Write(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<unsigned char>(bits >> shift));
}

void BinaryWriter::Write(float value) { Write(std::bit_cast<std::int32_t>(value)); }

void BinaryWriter::Write(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        bytes_.push_back(static_cast<unsigned char>(length | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<unsigned char>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

std::span<unsigned char> BinaryWriter::Extend(std::size_t count) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + count);
    return std::span(bytes_).subspan(at);
}

std::span<const unsigned char> BinaryReader::Take(std::size_t count) {
    if (count > remaining())
        throw std::out_of_range("the bytes end " + std::to_string(count - remaining()) + " bytes too soon");
    const auto taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
}

std::uint8_t BinaryReader::ReadByte() { return Take(1)[0]; }

std::int32_t BinaryReader::ReadInt32() {
    const auto bytes = Take(4);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[i]} << (8 * i);
    return static_cast<std::int32_t>(bits);
}

float BinaryReader::ReadSingle() { return std::bit_cast<float>(ReadInt32()); }

std::string BinaryReader::ReadString() {
    const std::size_t start = position_;
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
        if (group == kLongestLength) {
            position_ = start;
            throw std::runtime_error("a text length runs over five bytes");
        }
        std::uint8_t byte = 0;
        try {
            byte = ReadByte();
        } catch (...) {
            position_ = start;
            throw;
        }
        length |= std::uint32_t{byte & 0x7Fu} << (7 * group);
        if (!(byte & 0x80)) break;
    }
    try {
        const auto text = Take(length);
        return {text.begin(), text.end()};
    } catch (...) {
        position_ = start;
        throw;
    }
}

}  // namespace Tavrin::Paint
