#pragma once

#include <glm/vec2.hpp>

#include "engine/desktop/gl.h"

namespace engine::desktop {

/// A framebuffer of our own, with a colour buffer and a depth buffer.
class FrameTarget {
public:
    /// Gives it that size and depth format, and leaves it bound. False when the driver cannot draw into it.
    bool Allocate(glm::ivec2 size, GLenum depth_format);

    GLuint id() const { return framebuffer_.id(); }
    glm::ivec2 size() const { return size_; }

private:
    using Renderbuffer = gl::Handle<glGenRenderbuffers, glDeleteRenderbuffers>;
    using Framebuffer = gl::Handle<glGenFramebuffers, glDeleteFramebuffers>;

    Framebuffer framebuffer_;
    Renderbuffer color_;
    Renderbuffer depth_;
    glm::ivec2 size_{0};
};

}  // namespace engine::desktop
