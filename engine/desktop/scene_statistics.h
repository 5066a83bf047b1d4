#pragma once

namespace engine::desktop {

/// What the cameras drew in one frame.
struct SceneStatistics {
    int draw_calls = 0;
    int triangles = 0;
    /// Drawings that were not drawn but shown from a copy of what stood still.
    int copied = 0;
    /// Copies of what stood still that were drawn afresh.
    int copies_drawn = 0;
    /// Of those, the ones drawn into buffers made for them, rather than into those of a copy let go of.
    int copy_buffers_made = 0;
    /// Textures sent to the graphics card because they were new or had changed.
    int texture_uploads = 0;
    /// Boxes of the screen in which what moved was drawn again over the still part; 0 for a frame drawn
    /// otherwise.
    int boxes = 0;
    /// The pixels in them, counted once for each box that holds them.
    long box_pixels = 0;
    /// The interface's pixels drawn from what a pulsing picture sampled from its texture, rather than
    /// sampled afresh.
    long sampled_pixels = 0;
    /// The interface's pixels drawn in their plain colour where their picture is one colour, rather than
    /// sampled from it.
    long plain_pixels = 0;
    /// The texels of the interface's pages of pictures, used or not.
    long picture_texels = 0;
    /// The interface's pictures that the frame drew from their vector files, as it could not wait for them.
    int pictures_drawn = 0;
};

}  // namespace engine::desktop
