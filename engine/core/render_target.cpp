/*
 * Clears or overwrites a shared image and tells it which box was touched. Both methods write into
 * the existing image instead of replacing it, so whoever holds shown() sees the result. An empty
 * box, or a picture equal to what is already there, reports no change.
 */
#include "engine/core/render_target.h"

#include <stdexcept>

namespace engine {

RenderTarget::RenderTarget(int width, int height, std::string name)
    : image_(std::make_shared<Image>(std::max(width, 0), std::max(height, 0))), name_(std::move(name)) {}

void RenderTarget::Clear(std::optional<PixelBox> only) {
    Image& image = *image_;
    const PixelBox whole = image.whole();
    const PixelBox box = only ? PixelBox{std::max(only->left, 0), std::max(only->bottom, 0),
                                         std::min(only->right, whole.right), std::min(only->top, whole.top)}
                              : whole;
    if (box.empty()) return;
    if (box == whole) {
        std::fill(image.pixels.begin(), image.pixels.end(), Pixel{});
    } else {
        // The end is counted from column 0 because box.right may equal the width, where the row
        // has no pixel.
        for (int y = box.bottom; y < box.top; ++y)
            std::fill(&image.at(box.left, y), &image.at(0, y) + box.right, Pixel{});
    }
    image.Changed(box);
}

void RenderTarget::Assign(const Image& picture) {
    if (picture.width != width() || picture.height != height())
        throw std::invalid_argument("a picture of another size cannot fill the render target " + name_);
    // Only the box where the two differ counts as changed, so that what follows redoes no more than that.
    Image& image = *image_;
    PixelBox changed;
    for (int y = 0; y < image.height; ++y) {
        const Pixel* from = &picture.at(0, y);
        Pixel* to = &image.at(0, y);
        if (std::equal(from, from + image.width, to)) continue;
        // The rows are known to differ, so both scans stop inside the row. With width 8 and
        // differences at columns 2 and 5, left ends at 2 and right at 6.
        int left = 0, right = image.width;
        while (from[left] == to[left]) ++left;
        while (from[right - 1] == to[right - 1]) --right;
        std::copy(from + left, from + right, to + left);
        changed = changed.Union({left, y, right, y + 1});
    }
    if (!changed.empty()) image.Changed(changed);
}

}  // namespace engine
