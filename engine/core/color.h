/*
 * A plain colour value whose arithmetic works channel by channel, alpha included. No operator
 * clamps, so a sum or a difference can leave 0..1.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Channels in 0..1, alpha not premultiplied. Starts as opaque white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// From 0xRRGGBB.
    static constexpr Color Rgb(std::uint32_t rgb) {
        // Shifts bind tighter than the mask: for 0x336699, rgb >> 8 is 0x3366, and & 255 leaves
        // 0x66. Bits above the lowest 24 are dropped.
        return Bytes(static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255),
                     static_cast<int>(rgb & 255));
    }
    /// From exactly six or eight hexadecimal digits.
    static std::optional<Color> FromHex(std::string_view digits);

    // Replaces the alpha; it does not multiply the old one.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Fades alpha along with the rest; follow it with WithAlpha to keep the opacity.
    friend constexpr Color operator*(Color x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace engine
