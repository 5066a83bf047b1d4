#include "engine/desktop/opaque_texels.h"

#include <algorithm>
#include <array>

#include "engine/desktop/texture_pages.h"

namespace engine::desktop {

OpaqueTexels::OpaqueTexels(const Bitmap& bitmap)
    : width_(bitmap.width), height_(bitmap.height), opaque_(static_cast<size_t>(width_) * height_) {
    for (int y = 0; y < height_; ++y) {
        // Bitmap rows run from the top.
        const std::uint32_t* row = &bitmap.pixels[static_cast<size_t>(height_ - 1 - y) * width_];
        for (int x = 0; x < width_; ++x) {
            const bool opaque = row[x] >> 24 == 0xFF;
            opaque_[static_cast<size_t>(y) * width_ + x] = opaque;
            any_ = any_ || opaque;
        }
    }
}

int OpaqueTexels::SeeThrough(const PixelBox& box) const {
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y) {
        for (int x = box.left; x < box.right; ++x) count += !opaque_[static_cast<size_t>(y) * width_ + x];
    }
    return count;
}

PixelBox OpaqueTexels::Within(const PixelBox& box) const {
    PixelBox left{std::max(box.left, 0), std::max(box.bottom, 0), std::min(box.right, width_),
                  std::min(box.top, height_)};
    if (!any_ || left.empty()) return {};
    constexpr int kBits = 16;
    const auto key = static_cast<std::uint64_t>(left.left) << 3 * kBits |
                     static_cast<std::uint64_t>(left.bottom) << 2 * kBits |
                     static_cast<std::uint64_t>(left.right) << kBits | static_cast<std::uint64_t>(left.top);
    const auto [entry, fresh] = found_.try_emplace(key);
    if (!fresh) return entry->second;

    for (int see_through = SeeThrough(left); see_through > 0 && !left.empty();) {
        const std::array<PixelBox, 4> edges{PixelBox{left.left, left.bottom, left.left + 1, left.top},
                                            PixelBox{left.right - 1, left.bottom, left.right, left.top},
                                            PixelBox{left.left, left.bottom, left.right, left.bottom + 1},
                                            PixelBox{left.left, left.top - 1, left.right, left.top}};
        std::array<int, 4> counts{};
        std::ranges::transform(edges, counts.begin(), [&](const PixelBox& edge) { return SeeThrough(edge); });
        const auto worst = std::ranges::max_element(counts);
        see_through -= *worst;
        switch (worst - counts.begin()) {
            case 0:
                ++left.left;
                break;
            case 1:
                --left.right;
                break;
            case 2:
                ++left.bottom;
                break;
            default:
                --left.top;
                break;
        }
    }
    entry->second = left.empty() ? PixelBox{} : left;
    return entry->second;
}

}  // namespace engine::desktop
