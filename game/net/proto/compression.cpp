#include "game/net/proto/compression.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <memory>

#include "game/net/proto/frame.h"

namespace game::utils {

std::string Compress(std::string_view inputBytes) {
    uLongf size = compressBound(inputBytes.size());
    std::string output(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(output.data()), &size,
                 reinterpret_cast<const Bytef*>(inputBytes.data()), inputBytes.size()) != Z_OK) {
        throw std::bad_alloc();  // The buffer is large enough, so nothing else can fail.
    }
    output.resize(size);
    return output;
}

std::string Decompress(std::string_view inputBytes, std::size_t largest) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw std::bad_alloc();
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanup(&stream, inflateEnd);
    stream.next_in = reinterpret_cast<const Bytef*>(inputBytes.data());
    stream.avail_in = static_cast<uInt>(inputBytes.size());

    std::string output;
    std::array<char, 16384> block;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = block.size();
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) throw FrameError("a compressed body does not inflate");
        output.append(block.data(), block.size() - stream.avail_out);
        if (output.size() > largest) throw FrameError("a compressed body inflates beyond the limit");
    }
    return output;
}

}  // namespace game::utils
