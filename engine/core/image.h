#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

/// Columns left..right and rows bottom..top of a picture, each half open.
struct PixelBox {
    int left = 0, bottom = 0, right = 0, top = 0;

    bool empty() const { return left >= right || bottom >= top; }
    PixelBox Union(const PixelBox& other) const {
        if (empty()) return other;
        if (other.empty()) return *this;
        return {std::min(left, other.left), std::min(bottom, other.bottom), std::max(right, other.right),
                std::max(top, other.top)};
    }
    /// Empty where they do not meet.
    PixelBox Intersection(const PixelBox& other) const {
        return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
                std::min(top, other.top)};
    }
    bool operator==(const PixelBox&) const = default;
};

/// A picture in memory. Row 0 is the bottom, as on screen.
struct Image {
    /// How many of its latest changes a picture remembers the place of.
    static constexpr std::uint64_t kRememberedChanges = 32;

    Image() = default;
    Image(int width, int height, Pixel fill = {})
        : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    PixelBox whole() const { return {0, 0, width, height}; }

    /// Called by whoever changes the pixels of a picture on show, so that the display uploads them again.
    void Changed(PixelBox box) {
        ++revision;
        changes[revision % kRememberedChanges] = box;
    }
    void Changed() { Changed(whole()); }
    /// Where the picture changed after revision `since`; nothing when that is too long ago to tell.
    std::optional<PixelBox> ChangedSince(std::uint64_t since) const {
        if (since > revision || revision - since > kRememberedChanges) return std::nullopt;
        PixelBox box;
        for (std::uint64_t at = since + 1; at <= revision; ++at)
            box = box.Union(changes[at % kRememberedChanges]);
        return box;
    }

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    std::uint64_t revision = 0;
    std::array<PixelBox, kRememberedChanges> changes{};
};

}  // namespace engine
