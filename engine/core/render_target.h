#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/image.h"

namespace engine {

/// A place in a render target, in pixels from its top-left corner, y growing downwards.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// Straight-alpha "over": the source laid on the destination. On a clear pixel the source is copied exactly.
inline void BlendOver(Pixel source, Pixel& destination) {
    if (source.a == 0) {
        if (destination.a == 0) destination = source;
        return;
    }
    if (destination.a == 0 || source.a == 255) {
        destination = source;
        return;
    }
    const unsigned sa = source.a * 255u, da = destination.a * (255u - source.a);
    const unsigned total = sa + da;
    const auto mix = [&](unsigned s, unsigned d) {
        return static_cast<std::uint8_t>((s * sa + d * da + total / 2) / total);
    };
    destination = {mix(source.r, destination.r), mix(source.g, destination.g), mix(source.b, destination.b),
                   static_cast<std::uint8_t>((total + 127) / 255)};
}

/// A picture that code draws into and the display shows, uploading what changed. Drawing places rectangles
/// from the top-left corner; the pixels keep row 0 at the bottom, as every Image does.
class RenderTarget {
public:
    RenderTarget(int width, int height, std::string name = {});

    int width() const { return image_->width; }
    int height() const { return image_->height; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    const Image& image() const { return *image_; }
    /// What a texture shows: it sees every later change.
    std::shared_ptr<const Image> shown() const { return image_; }

    /// To transparent black, all of it or only the box.
    void Clear(std::optional<PixelBox> only = std::nullopt);
    /// Copies the picture, which must be of the target's size: the same as clearing and drawing it.
    void Assign(const Image& picture);
    /// The source stretched into the rectangle, sampled at pixel centres, each pixel laid on the one below by
    /// `blend(source, destination)`. What falls outside the target, or outside `only`, is left alone.
    template <std::invocable<Pixel, Pixel&> Blend>
    void Draw(PixelRect rect, const Image& source, Blend blend, std::optional<PixelBox> only = std::nullopt);
    void Draw(PixelRect rect, const Image& source, std::optional<PixelBox> only = std::nullopt) {
        Draw(rect, source, BlendOver, only);
    }

private:
    std::shared_ptr<Image> image_;
    std::string name_;
};

template <std::invocable<Pixel, Pixel&> Blend>
void RenderTarget::Draw(PixelRect rect, const Image& source, Blend blend, std::optional<PixelBox> only) {
    if (source.width <= 0 || source.height <= 0 || !(rect.width > 0) || !(rect.height > 0)) return;
    Image& target = *image_;
    // The pixels whose centres lie inside the rectangle, in rows from the top.
    const auto first = [](float from) { return static_cast<int>(std::ceil(from - 0.5f)); };
    int left = std::max(first(rect.x), 0), right = std::min(first(rect.x + rect.width), target.width);
    int top = std::max(first(rect.y), 0), bottom = std::min(first(rect.y + rect.height), target.height);
    if (only) {
        left = std::max(left, only->left);
        right = std::min(right, only->right);
        top = std::max(top, target.height - only->top);
        bottom = std::min(bottom, target.height - only->bottom);
    }
    if (left >= right || top >= bottom) return;
    const bool unscaled = rect.width == static_cast<float>(source.width) &&
                          rect.height == static_cast<float>(source.height) && rect.x == std::floor(rect.x) &&
                          rect.y == std::floor(rect.y);
    const float columns = static_cast<float>(source.width) / rect.width;
    const float rows = static_cast<float>(source.height) / rect.height;
    std::vector<int> source_columns;
    if (!unscaled) {
        source_columns.resize(right - left);
        for (int x = left; x < right; ++x) {
            const int column =
                static_cast<int>(std::floor((static_cast<float>(x) + 0.5f - rect.x) * columns));
            source_columns[x - left] = std::clamp(column, 0, source.width - 1);
        }
    }
    for (int y = top; y < bottom; ++y) {
        const int from_top =
            unscaled
                ? y - static_cast<int>(rect.y)
                : std::clamp(static_cast<int>(std::floor((static_cast<float>(y) + 0.5f - rect.y) * rows)), 0,
                             source.height - 1);
        const Pixel* source_row = &source.at(0, source.height - 1 - from_top);
        Pixel* row = &target.at(0, target.height - 1 - y);
        if (unscaled) {
            const Pixel* from = source_row - static_cast<int>(rect.x);
            for (int x = left; x < right; ++x) blend(from[x], row[x]);
        } else {
            for (int x = left; x < right; ++x) blend(source_row[source_columns[x - left]], row[x]);
        }
    }
    target.Changed({left, target.height - bottom, right, target.height - top});
}

}  // namespace engine
