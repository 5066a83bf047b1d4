#include "engine/desktop/box_mask.h"

namespace engine::desktop {
namespace {

constexpr GLint kLastMark = 0xFF;

constexpr std::string_view kVertexShader = R"(
layout(location = 0) in vec2 position;
uniform vec2 size;
void main() { gl_Position = vec4(position / size * 2.0 - 1.0, 0.0, 1.0); })";

constexpr std::string_view kFragmentShader = "void main() {}";

}  // namespace

BoxMask::BoxMask() : program_(kVertexShader, kFragmentShader) {
    glBindVertexArray(layout_.id());
    glBindBuffer(GL_ARRAY_BUFFER, corners_buffer_.id());
    gl::SetAttribute(0, 2, GL_FLOAT, sizeof(glm::vec2), 0);
    glBindVertexArray(0);
}

void BoxMask::Begin(const RedrawArea& area, glm::ivec2 size) {
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(kLastMark);
    if (++mark_ > kLastMark) {
        mark_ = 1;
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    corners_.clear();
    for (const PixelBox& box : area.boxes()) {
        const glm::vec2 low(box.left, box.bottom), high(box.right, box.top);
        corners_.insert(corners_.end(), {low, {high.x, low.y}, high, low, high, {low.x, high.y}});
    }
    glBindVertexArray(layout_.id());
    glBindBuffer(GL_ARRAY_BUFFER, corners_buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(glm::vec2)),
                 corners_.data(), GL_STREAM_DRAW);
    program_.Use();
    glUniform2f(program_.Uniform("size"), static_cast<float>(size.x), static_cast<float>(size.y));
    glViewport(0, 0, size.x, size.y);
    for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST}) glDisable(capability);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, mark_, kLastMark);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners_.size()));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, mark_, kLastMark);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glBindVertexArray(0);
}

void BoxMask::End() { glDisable(GL_STENCIL_TEST); }

}  // namespace engine::desktop
