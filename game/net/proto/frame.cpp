#include "game/net/proto/frame.h"

#include "game/net/proto/compression.h"

namespace game {
namespace {

void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

std::uint32_t ReadLittleEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
    return value;
}

Packet ReadHeader(std::string_view bytes) {
    return {.m_compress = static_cast<std::uint8_t>(bytes[0]),
            .m_opcode = static_cast<std::uint16_t>(ReadLittleEndian(bytes.substr(2, 2))),
            .m_size = static_cast<std::int32_t>(ReadLittleEndian(bytes.substr(4, 4)))};
}

std::string Join(bool compressed, opclient_t opcode, std::string_view body) {
    std::string frame;
    frame.reserve(Packet::size + body.size());
    AppendLittleEndian(frame, compressed, 2);
    AppendLittleEndian(frame, static_cast<std::uint32_t>(opcode), 2);
    AppendLittleEndian(frame, static_cast<std::uint32_t>(body.size()), 4);
    frame += body;
    return frame;
}

}  // namespace

std::string BuildFrame(opclient_t opcode, std::string_view body) {
    return body.size() >= static_cast<std::size_t>(kCompressSize) ? Join(true, opcode, utils::Compress(body))
                                                                  : Join(false, opcode, body);
}

void FrameReader::Append(std::string_view bytes) {
    stream_.erase(0, position_);
    position_ = 0;
    stream_ += bytes;
}

std::optional<Frame> FrameReader::Next() {
    const std::string_view unread = std::string_view(stream_).substr(position_);
    if (unread.size() < Packet::size) return std::nullopt;

    const Packet header = ReadHeader(unread);
    const auto body_size = static_cast<std::size_t>(header.m_size);
    if (header.m_size < 0 || body_size > largest_body_) {
        throw FrameError("a frame announces a body of " + std::to_string(header.m_size) + " bytes");
    }
    if (unread.size() - Packet::size < body_size) return std::nullopt;

    const std::string_view body = unread.substr(Packet::size, body_size);
    Frame frame{static_cast<opclient_t>(header.m_opcode),
                header.m_compress ? utils::Decompress(body, largest_body_) : std::string(body)};
    position_ += Packet::size + body_size;
    return frame;
}

}  // namespace game
