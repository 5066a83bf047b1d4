#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/image.h"

namespace engine::desktop {

struct Bitmap;

/// Which texels of a picture are wholly opaque, so that where it is drawn unchanged over what changed the
/// pixels inside need not be drawn again: the hall's play button stands over a halo that pulses each frame.
class OpaqueTexels {
public:
    explicit OpaqueTexels(const Bitmap& bitmap);

    /// A box of opaque texels within `box`, found by peeling off the edge with the most see-through texels
    /// until none is left; empty when there is none. Texel boxes count rows from the bottom, as uv does.
    PixelBox Within(const PixelBox& box) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    /// How many see-through texels lie in the box, which lies inside the picture.
    int SeeThrough(const PixelBox& box) const;

    int width_;
    int height_;
    bool any_ = false;  ///< Whether any texel is opaque.
    // The see-through texels as bits, by rows from the bottom and again by columns from the left. Peeling
    // a picture first shown at a size counts hundreds of its edges of either kind, on the main thread in
    // the frame that shows it, and so counts 64 texels at a time.
    int row_words_;
    int column_words_;
    std::vector<std::uint64_t> rows_;
    std::vector<std::uint64_t> columns_;
    /// The boxes asked for, by their corners: the same patches of a picture are asked for frame after frame.
    mutable std::unordered_map<std::uint64_t, PixelBox> found_;
};

}  // namespace engine::desktop
