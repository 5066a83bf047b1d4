#include "engine/desktop/kept_frame.h"

#include <utility>

namespace engine::desktop {

KeptFrame::KeptFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::optional<FrameFormats> formats = CopyableFormats();
    if (!formats) return;
    formats_ = *formats;
    usable_ = true;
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
    usable_ = target_.Allocate(size, formats_) && usable_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeptFrame::Release() {
    holds_frame_ = false;
    if (target_.size() != glm::ivec2(0)) target_ = FrameTarget();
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
