#pragma once

#include <glm/vec2.hpp>

#include "engine/desktop/gl.h"

namespace engine::desktop {

/// A framebuffer smaller than the window, for drawing the 3D scene with fewer pixels.
class ReducedTarget {
public:
    ReducedTarget();

    void Bind(glm::ivec2 size);
    /// Covers the viewport of the bound framebuffer with what was drawn here.
    void Stretch() const;

private:
    gl::Program program_;
    gl::VertexArray no_attributes_;
    gl::Framebuffer framebuffer_;
    gl::Texture color_;
    gl::Renderbuffer depth_;
    glm::ivec2 size_{0, 0};
};

}  // namespace engine::desktop
