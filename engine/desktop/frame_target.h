#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/desktop/gl.h"

namespace engine::desktop {

/// The storage of a framebuffer's colour and depth buffers.
struct FrameFormats {
    GLenum color = GL_RGBA8;
    GLenum depth = GL_DEPTH24_STENCIL8;
    /// Whether its rows are stored top row first, as the window's are: only between buffers whose rows run
    /// the same way is a copy a plain one.
    bool top_down = false;

    bool operator==(const FrameFormats&) const = default;
};

/// Those of the window, for ours to take plain copies from the window and give them back. None when no copy
/// can stand in for drawing into it: a smoothed one cannot take a copy, and ours keep 24 bits of depth, so
/// that hidden surfaces come out as they would in it.
std::optional<FrameFormats> CopyableFormats();

/// A framebuffer of our own, with a colour buffer and, unless told otherwise, a depth buffer.
class FrameTarget {
public:
    /// With `sampled`, its colour is a texture, which shaders can read.
    explicit FrameTarget(bool sampled = false, bool with_depth = true)
        : sampled_(sampled), with_depth_(with_depth) {}

    /// Gives it that size and those formats, and leaves it bound. False when the driver cannot draw into it.
    bool Allocate(glm::ivec2 size, const FrameFormats& formats);

    GLuint id() const { return framebuffer_.id(); }
    glm::ivec2 size() const { return size_; }
    /// The texture that holds its colour, when sampled.
    GLuint color_texture() const { return color_texture_.id(); }

private:
    using Renderbuffer = gl::Handle<glGenRenderbuffers, glDeleteRenderbuffers>;
    using Framebuffer = gl::Handle<glGenFramebuffers, glDeleteFramebuffers>;

    bool sampled_;
    bool with_depth_;
    Framebuffer framebuffer_;
    Renderbuffer color_;
    gl::Texture color_texture_;
    Renderbuffer depth_;
    glm::ivec2 size_{0};
};

}  // namespace engine::desktop
