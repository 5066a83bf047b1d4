#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::io {

/// One zlib stream at the default level.
std::string Compress(std::string_view bytes);

/// Inflates one zlib stream. Throws IoError when it is corrupt, truncated or longer than `max_size` inflated.
std::string Decompress(std::string_view stream, std::size_t max_size);

}  // namespace engine::io
