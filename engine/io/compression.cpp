/*
 * Packs bytes with a single zlib call and unpacks them block by block, so that the inflated size
 * is checked while it grows.
 */
#include "engine/io/compression.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <memory>

#include "engine/io/io_error.h"

namespace engine::io {

std::string Compress(std::string_view bytes) {
    // compressBound gives the worst case, so one call is enough; `size` goes in as the room and
    // comes back as the length written, to which the string is cut.
    uLongf size = compressBound(bytes.size());
    std::string stream(size, '\0');
    const int status = compress(reinterpret_cast<Bytef*>(stream.data()), &size,
                                reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    if (status != Z_OK) throw IoError(std::string("cannot compress: ") + zError(status));
    stream.resize(size);
    return stream;
}

std::string Decompress(std::string_view stream, std::size_t max_size) {
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK) throw IoError("cannot start to inflate");
    // Frees the inflater's state on the throws below too.
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanup(&inflater, inflateEnd);
    inflater.next_in = reinterpret_cast<const Bytef*>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());

    std::string bytes;
    std::array<char, 16 * 1024> block;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        inflater.next_out = reinterpret_cast<Bytef*>(block.data());
        inflater.avail_out = block.size();
        // Input that ends early lets inflate make no progress, which it reports as Z_BUF_ERROR, so
        // the loop throws and does not spin.
        status = inflate(&inflater, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) throw IoError("corrupt or truncated zlib stream");
        bytes.append(block.data(), block.size() - inflater.avail_out);
        // Checked after each block, so a stream overshoots the limit by 16 KiB at the most before
        // it is refused.
        if (bytes.size() > max_size) {
            throw IoError("zlib stream inflates to more than " + std::to_string(max_size) + " bytes");
        }
    }
    return bytes;
}

}  // namespace engine::io
