#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/image.h"

namespace Tavrin::Paint {

/// Channels of 0..1 to bytes, to the nearest step, so that a byte read as byte / 255 comes back the same.
inline std::uint8_t ToByte(float channel) {
    if (!(channel > 0)) return 0;  // NaN too
    if (channel >= 1) return 255;
    // Positive here, where adding a half and truncating rounds to the nearest byte, as stored pictures have
    // it.
    return static_cast<std::uint8_t>(channel * 255 + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}
inline engine::Pixel ToPixel(engine::Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace Tavrin::Paint
