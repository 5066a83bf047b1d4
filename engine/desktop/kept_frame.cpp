#include "engine/desktop/kept_frame.h"

#include <utility>

namespace engine::desktop {
namespace {

constexpr GLint kDepthBits = 24;

GLint WindowAttachment(GLenum attachment, GLenum property) {
    GLint value = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, property, &value);
    return value;
}

}  // namespace

KeptFrame::KeptFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // Hidden surfaces must come out as in the window: the same depth precision.
    const GLint depth = WindowAttachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    usable_ = samples == 0 && depth == kDepthBits;
    if (!usable_) return;
    glGetError();
    Allocate({1, 1});
    CopyOut();
    usable_ = usable_ && glGetError() == GL_NO_ERROR;
}

bool KeptFrame::Bind(glm::ivec2 size) {
    if (size != target_.size()) Allocate(size);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.id());
    return std::exchange(holds_frame_, true);
}

void KeptFrame::Allocate(glm::ivec2 size) {
    holds_frame_ = false;
    usable_ = target_.Allocate(size, GL_DEPTH24_STENCIL8) && usable_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeptFrame::CopyOut() {
    const glm::ivec2 size = target_.size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::desktop
