#include "engine/desktop/still_scene.h"

#include <algorithm>

#include "engine/core/screen.h"

namespace engine::desktop {
namespace {

bool SameList(std::span<const Drawing> a, std::span<const Drawing> b) {
    return std::ranges::equal(a, b, SameDrawing);
}

GLint AttachmentSize(GLint framebuffer, GLenum attachment, GLenum default_attachment, GLenum size) {
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER,
                                          framebuffer == 0 ? default_attachment : attachment, size, &bits);
    return bits;
}

}  // namespace

StillScene::StillScene() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // A smoothed framebuffer cannot take a copy, and a graphics card draws the scene quickly anyway.
    const GLint depth =
        AttachmentSize(target_, GL_DEPTH_ATTACHMENT, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint stencil =
        AttachmentSize(target_, GL_STENCIL_ATTACHMENT, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    usable_ = samples == 0 && depth == 24 && (stencil == 0 || stencil == 8);
    depth_format_ = stencil == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    glGetError();
}

std::vector<Drawing> StillScene::Sort(const CameraPicture& picture, std::vector<Drawing>& moving) {
    std::vector<Drawing> still;
    moving.clear();
    const auto see_through = std::ranges::find_if(
        picture.drawings, [](const Drawing& drawing) { return drawing.material.IsSeeThrough(); });
    const std::span opaque(picture.drawings.begin(), see_through);
    // One that is drawn over what is nearer makes the order matter.
    const bool by_depth =
        std::ranges::all_of(opaque, [](const Drawing& drawing) { return drawing.material.depth_test; });
    const bool same_setting = by_depth && last_ && SameSetting(*last_, picture);
    for (const Drawing& drawing : opaque) {
        const bool stood = same_setting && !drawing.material.texture &&
                           std::ranges::any_of(last_->drawings, [&](const Drawing& last) {
                               return SameDrawing(last, drawing);
                           });
        (stood ? still : moving).push_back(drawing);
    }
    last_.emplace(picture);
    last_->drawings.assign(opaque.begin(), opaque.end());
    return still;
}

bool StillScene::Holds(const CameraPicture& picture, std::span<const Drawing> still) const {
    return held_ && SameSetting(*held_, picture) && SameList(held_->drawings, still);
}

void StillScene::BeginDrawing(const CameraPicture& picture, std::span<const Drawing> still) {
    const glm::ivec2 screen(Screen::width(), Screen::height());
    if (copy_.size() != screen && !copy_.Allocate(screen, depth_format_)) usable_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, copy_.id());
    held_.emplace(picture);
    held_->drawings.assign(still.begin(), still.end());
}

bool StillScene::CopyOut() {
    const glm::ivec4& area = held_->area;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copy_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target_));
    glGetError();
    // Depth with the stencil that shares its buffer: the software renderer copies a whole buffer as it is,
    // but puts depth alone through a shader that costs as much as drawing the scenery.
    const GLbitfield buffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                               (depth_format_ == GL_DEPTH24_STENCIL8 ? GL_STENCIL_BUFFER_BIT : 0);
    glBlitFramebuffer(area[0], area[1], area[0] + area[2], area[1] + area[3], area[0], area[1],
                      area[0] + area[2], area[1] + area[3], buffers, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
    if (glGetError() == GL_NO_ERROR && usable_) return true;
    usable_ = false;
    held_.reset();
    return false;
}

}  // namespace engine::desktop
