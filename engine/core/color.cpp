/*
 * Reads hexadecimal digits as a colour; with eight of them the last byte is alpha, so "11223380"
 * gives 0x80 / 255, about 0.5.
 */
#include "engine/core/color.h"

#include <charconv>

namespace engine {

std::optional<Color> Color::FromHex(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    // Stopping short of the end means that some character was not a hexadecimal digit.
    if (std::from_chars(digits.data(), end, value, 16).ptr != end) return std::nullopt;
    return digits.size() == 6 ? Rgb(value) : Rgb(value >> 8).WithAlpha((value & 255) / 255.0f);
}

}  // namespace engine
