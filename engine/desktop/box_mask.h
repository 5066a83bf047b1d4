#pragma once

#include <glm/vec2.hpp>
#include <span>

#include "engine/desktop/box_quads.h"

namespace engine::desktop {

/// Keeps what is drawn inside a few boxes of the bound framebuffer, by its stencil: a scene's many drawings
/// cost less drawn once through the mask than once for each box. On the software renderer marking a pixel
/// costs about as much as copying it back from a still copy, so only the boxes that what is drawn through it
/// may touch are marked.
///
/// Each use marks its boxes with a number of its own, so that the marks that earlier uses left elsewhere
/// need not be wiped; once the numbers run out the whole stencil is cleared.
class BoxMask {
public:
    BoxMask();

    /// Marks the boxes of a framebuffer of `size`, and lets what is drawn until `End` land only inside them;
    /// they may overlap.
    void Begin(std::span<const PixelBox> boxes, glm::ivec2 size);
    void End();
    /// Keeps drawing inside the boxes that were last marked again, after `End`.
    void Resume();

private:
    gl::Program program_;
    BoxQuads quads_;
    GLint mark_ = 0;
};

}  // namespace engine::desktop
