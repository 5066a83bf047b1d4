/*
 * Draws frames into an offscreen target and copies boxes of it to the window. A trial copy in the
 * constructor settles whether this works at all. After that a frame goes through Bind, the
 * caller's drawing and CopyOut, while holds_frame_ tells whether the target's old contents can be
 * built on; new buffers, Leave and Release clear it.
 */
#include "engine/desktop/kept_frame.h"

#include <utility>

namespace engine::desktop {
namespace {

// Fetches the texel at the fragment's own position, so a pixel lands where it was drawn,
// unfiltered.
constexpr std::string_view kCopyShader = R"(
uniform sampler2D picture;
out vec4 pixel;
void main() { pixel = texelFetch(picture, ivec2(gl_FragCoord.xy), 0); })";

}  // namespace

KeptFrame::KeptFrame() : copy_(BoxQuads::kVertexShader, kCopyShader) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::optional<FrameFormats> formats = CopyableFormats();
    if (!formats) return;
    formats_ = *formats;
    usable_ = true;
    // One pixel is enough to learn whether the target can be allocated and the copy raises no
    // error.
    Allocate({1, 1});
    const PixelBox pixel{0, 0, 1, 1};
    CopyOut(std::span(&pixel, 1));
    usable_ = usable_ && glGetError() == GL_NO_ERROR;
}

bool KeptFrame::Bind(glm::ivec2 size) {
    if (size != target_.size()) Allocate(size);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.id());
    return std::exchange(holds_frame_, true);
}

void KeptFrame::Allocate(glm::ivec2 size) {
    holds_frame_ = false;
    // The allocation stands before the && so that it runs even when usable_ is already false.
    usable_ = target_.Allocate(size, formats_) && usable_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeptFrame::Release() {
    Leave();
    if (target_.size() != glm::ivec2(0)) target_ = FrameTarget(/*sampled=*/true);
}

void KeptFrame::Leave() {
    holds_frame_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeptFrame::CopyOut(std::span<const PixelBox> boxes) {
    // The scissor would cut blits as well as draws, and blending or the depth and stencil tests
    // could alter or drop pixels copied by the shader.
    for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST})
        glDisable(capability);
    if (formats_.top_down) {
        // A plain copy for each box: the driver waits for its threads only at the first.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        for (const PixelBox& box : boxes) {
            glBlitFramebuffer(box.left, box.bottom, box.right, box.top, box.left, box.bottom, box.right,
                              box.top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    copy_.Use();
    const glm::ivec2 size = target_.size();
    glUniform2f(copy_.Uniform("size"), static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(copy_.Uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.color_texture());
    quads_.Draw(boxes, size);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::desktop
