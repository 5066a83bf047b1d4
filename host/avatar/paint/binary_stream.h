#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Paint {

/// Little-endian numbers and texts led by their UTF-8 length in 7-bit groups, low group first.
class BinaryWriter {
public:
    void Write(std::uint8_t value) { bytes_.push_back(value); }
    void Write(std::int32_t value);
    void Write(float value);
    void Write(std::string_view text);
    /// Room for `count` bytes at the end, to be filled in place.
    std::span<unsigned char> Extend(std::size_t count);

    const std::vector<unsigned char>& bytes() const { return bytes_; }
    std::vector<unsigned char> Take() { return std::move(bytes_); }

private:
    std::vector<unsigned char> bytes_;
};

/// Reads what BinaryWriter writes. Reading past the end throws and leaves the position where it was.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::uint8_t ReadByte();
    std::int32_t ReadInt32();
    float ReadSingle();
    std::string ReadString();
    /// The next `count` bytes as they stand.
    std::span<const unsigned char> ReadBytes(std::size_t count) { return Take(count); }

    std::size_t remaining() const { return bytes_.size() - position_; }

private:
    std::span<const unsigned char> Take(std::size_t count);

    std::span<const unsigned char> bytes_;
    std::size_t position_ = 0;
};

}  // namespace Tavrin::Paint
