#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/image.h"

namespace engine::desktop {

/// The most pixels a decoded picture may have; larger ones are refused before anything is allocated.
inline constexpr long long kMostDecodedPixels = 4096LL * 4096;

/// A PNG or JPEG picture in 8-bit RGBA, row 0 at the bottom. None, with the reason in `error`, for bytes of
/// any other kind, a picture too large, or one that cannot be decoded. Needs no window.
std::optional<Image> DecodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace engine::desktop
