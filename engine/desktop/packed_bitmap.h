#pragma once

#include <cstdint>
#include <vector>

#include "engine/desktop/texture_pages.h"

namespace engine::desktop {

/// A bitmap deflated while it waits to be used. The interface's flat pictures, with their clear margins and
/// areas of one colour, commonly take a tenth of their pixels' bytes or less.
class PackedBitmap {
public:
    PackedBitmap() = default;
    explicit PackedBitmap(const Bitmap& bitmap);

    /// The bitmap as it was packed.
    Bitmap Unpacked() const;
    /// What it holds while packed.
    size_t bytes() const { return bytes_.size(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine::desktop
