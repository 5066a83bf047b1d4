#pragma once

#include <glm/vec2.hpp>
#include <span>

#include "engine/desktop/box_quads.h"
#include "engine/desktop/frame_target.h"

namespace engine::desktop {

/// The last frame, colour and depth, kept in a framebuffer of its own, so that the next frame need redraw
/// only where it differs and then copies to the window what the window lacks. On the software renderer a
/// frame of the idle hall costs most of a core when drawn whole.
///
/// Only for a window whose framebuffer takes a plain copy, which is tried first: a smoothed one cannot, and
/// the graphics card behind it draws a frame quickly anyway. Its buffers have the window's formats, so that
/// a frame comes out the same whether it was kept or drawn straight into the window.
class KeptFrame {
public:
    KeptFrame();

    bool usable() const { return usable_; }
    /// Binds it for drawing a frame of `size`. False when it does not hold the last frame, which must then
    /// be drawn whole.
    bool Bind(glm::ivec2 size);
    /// Copies the frame within the boxes to the window's framebuffer, which it leaves bound: as plain copies
    /// where its rows run as the window's do, else in one draw, as the driver then copies through a shader
    /// and waits for all its threads at every copy.
    void CopyOut(std::span<const PixelBox> boxes);
    /// Frees its buffers, while frames go straight to the window, and binds the window's framebuffer.
    void Release();
    /// The same, but keeps the buffers for a frame soon to come back to them: the software renderer touches
    /// every page of new buffers first, which costs as much as drawing a frame.
    void Leave();

private:
    void Allocate(glm::ivec2 size);

    bool usable_ = false;
    FrameFormats formats_;
    bool holds_frame_ = false;
    FrameTarget target_{/*sampled=*/true};
    gl::Program copy_;
    BoxQuads quads_;
};

}  // namespace engine::desktop
