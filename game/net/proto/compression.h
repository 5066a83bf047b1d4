#pragma once

#include <string>
#include <string_view>

namespace game::utils {

/// The input as one zlib stream.
std::string Compress(std::string_view inputBytes);

/// Inflates one zlib stream. Throws FrameError if it is corrupt, cut short or inflates beyond kMaxBodySize.
std::string Decompress(std::string_view inputBytes);

}  // namespace game::utils
