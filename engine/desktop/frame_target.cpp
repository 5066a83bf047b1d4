#include "engine/desktop/frame_target.h"

#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <string_view>

namespace engine::desktop {
namespace {

constexpr GLint kDepthBits = 24;
constexpr GLint kStencilBits = 8;
constexpr GLint kChannelBits = 8;

bool HasExtension(std::string_view name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        if (name == reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
            return true;
    }
    return false;
}

/// What stores a framebuffer's rows top first; null where the driver cannot.
PFNGLFRAMEBUFFERPARAMETERIMESAPROC TopDownRows() {
    if (!HasExtension("GL_MESA_framebuffer_flip_y")) return nullptr;
    return reinterpret_cast<PFNGLFRAMEBUFFERPARAMETERIMESAPROC>(
        SDL_GL_GetProcAddress("glFramebufferParameteriMESA"));
}

}  // namespace

std::optional<FrameFormats> CopyableFormats() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const auto bits = [](GLenum attachment, GLenum property) {
        GLint value = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, property, &value);
        return value;
    };
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const GLint depth = bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint stencil = bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    const GLint alpha = bits(GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    const GLint red = bits(GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
    glGetError();  // A buffer that is not there answers with an error.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (samples != 0 || depth != kDepthBits || (stencil != 0 && stencil != kStencilBits)) return std::nullopt;
    const GLenum depth_format = stencil == 0 ? GLenum{GL_DEPTH_COMPONENT24} : GLenum{GL_DEPTH24_STENCIL8};
    // The software renderer keeps the window's rows top first and its channels blue first: a framebuffer
    // of ours stored so too gives its pixels to the window as a plain copy, where any other goes through a
    // shader that costs about as much as drawing them.
    if (red == kChannelBits && TopDownRows() && HasExtension("GL_EXT_texture_format_BGRA8888"))
        return FrameFormats{GL_BGRA_EXT, depth_format, /*top_down=*/true};
    // The same formats make a copy a plain one: the software renderer puts any other through a shader, and
    // blends into a colour buffer without alpha a shade otherwise than into one with it.
    return FrameFormats{alpha == 0 ? GLenum{GL_RGB8} : GLenum{GL_RGBA8}, depth_format};
}

bool FrameTarget::Allocate(glm::ivec2 size, const FrameFormats& formats) {
    size_ = size;
    // A blue-first colour buffer can only be a texture.
    const bool textured = sampled_ || formats.color == GL_BGRA_EXT;
    if (textured) {
        GLenum channels = GL_RGBA;
        if (formats.color == GL_RGB8) channels = GL_RGB;
        if (formats.color == GL_BGRA_EXT) channels = GL_BGRA_EXT;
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
    if (with_depth_) {
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
        glRenderbufferStorage(GL_RENDERBUFFER, formats.depth, size.x, size.y);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    if (textured) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_.id(), 0);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.id());
    }
    if (with_depth_) {
        glFramebufferRenderbuffer(
            GL_FRAMEBUFFER,
            formats.depth == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
            GL_RENDERBUFFER, depth_.id());
    }
    if (formats.top_down) {
        const PFNGLFRAMEBUFFERPARAMETERIMESAPROC top_down_rows = TopDownRows();
        if (!top_down_rows) return false;
        top_down_rows(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace engine::desktop
