#pragma once

#include <string>
#include <string_view>

#include "game/net/proto/frame.h"

namespace game::utils {

/// The block in which the archiver reads the files that it packs: 10 MiB.
inline constexpr std::size_t avg = 10485760;

/// The input as one zlib stream.
std::string Compress(std::string_view inputBytes);

/// Inflates one zlib stream. Throws FrameError if it is corrupt, cut short or inflates beyond `largest`.
std::string Decompress(std::string_view inputBytes, std::size_t largest = kMaxBodySize);

}  // namespace game::utils
