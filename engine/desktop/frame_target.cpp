#include "engine/desktop/frame_target.h"

namespace engine::desktop {
namespace {

constexpr GLint kDepthBits = 24;
constexpr GLint kStencilBits = 8;

}  // namespace

std::optional<FrameFormats> CopyableFormats() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    // The window's buffers go by other names than those of a framebuffer object.
    const auto bits = [&](GLenum attachment, GLenum window_attachment, GLenum property) {
        GLint value = 0;
        glGetFramebufferAttachmentParameteriv(
            GL_DRAW_FRAMEBUFFER, framebuffer == 0 ? window_attachment : attachment, property, &value);
        return value;
    };
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const GLint depth = bits(GL_DEPTH_ATTACHMENT, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint stencil = bits(GL_STENCIL_ATTACHMENT, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    const GLint alpha = bits(GL_COLOR_ATTACHMENT0, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    glGetError();  // A buffer that is not there answers with an error.
    if (samples != 0 || depth != kDepthBits || (stencil != 0 && stencil != kStencilBits)) return std::nullopt;
    // The same formats make a copy a plain one: the software renderer puts any other through a shader, and
    // blends into a colour buffer without alpha a shade otherwise than into one with it.
    return FrameFormats{alpha == 0 ? GLenum{GL_RGB8} : GLenum{GL_RGBA8},
                        stencil == 0 ? GLenum{GL_DEPTH_COMPONENT24} : GLenum{GL_DEPTH24_STENCIL8}};
}

bool FrameTarget::Allocate(glm::ivec2 size, const FrameFormats& formats) {
    size_ = size;
    if (sampled_) {
        const GLenum channels = formats.color == GL_RGB8 ? GL_RGB : GL_RGBA;
        glBindTexture(GL_TEXTURE_2D, color_texture_.id());
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(formats.color), size.x, size.y, 0, channels,
                     GL_UNSIGNED_BYTE, nullptr);
        // Without mipmaps the texture is complete only so.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, color_.id());
        glRenderbufferStorage(GL_RENDERBUFFER, formats.color, size.x, size.y);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, formats.depth, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    if (sampled_) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_.id(), 0);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.id());
    }
    glFramebufferRenderbuffer(
        GL_FRAMEBUFFER,
        formats.depth == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
        GL_RENDERBUFFER, depth_.id());
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace engine::desktop
