/*
 * Limits drawing to a set of boxes through the stencil buffer. Begin writes the current mark into
 * the boxes with colour output off, and Resume then lets only pixels with that mark pass.
 */
#include "engine/desktop/box_mask.h"

namespace engine::desktop {
namespace {

constexpr GLint kLastMark = 0xFF;

constexpr std::string_view kFragmentShader = "void main() {}";

}  // namespace

BoxMask::BoxMask() : program_(BoxQuads::kVertexShader, kFragmentShader) {}

void BoxMask::Begin(std::span<const PixelBox> boxes, glm::ivec2 size) {
    // The scissor and the stencil mask would both limit glClear, so they are set before it.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(kLastMark);
    // Marks run from 1 to 255. The next use starts again at 1, and without the clear, pixels from
    // the earlier 1 would pass.
    if (++mark_ > kLastMark) {
        mark_ = 1;
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    program_.Use();
    glUniform2f(program_.Uniform("size"), static_cast<float>(size.x), static_cast<float>(size.y));
    // Begin does not turn these back on; what draws next must enable what it needs.
    for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST}) glDisable(capability);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, mark_, kLastMark);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    quads_.Draw(boxes, size);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Resume();
}

void BoxMask::End() { glDisable(GL_STENCIL_TEST); }

void BoxMask::Resume() {
    glStencilFunc(GL_EQUAL, mark_, kLastMark);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_STENCIL_TEST);
}

}  // namespace engine::desktop
