/*
 * Uploads two triangles per box and draws them all in one call. The constructor ties the attribute
 * to the buffer once; each Draw refills that buffer, with corners_ as scratch space.
 */
#include "engine/desktop/box_quads.h"

namespace engine::desktop {

BoxQuads::BoxQuads() {
    glBindVertexArray(layout_.id());
    glBindBuffer(GL_ARRAY_BUFFER, corners_buffer_.id());
    gl::SetAttribute(0, 2, GL_FLOAT, sizeof(glm::vec2), 0);
    glBindVertexArray(0);
}

void BoxQuads::Draw(std::span<const PixelBox> boxes, glm::ivec2 size) {
    corners_.clear();
    for (const PixelBox& box : boxes) {
        const glm::vec2 low(box.left, box.bottom), high(box.right, box.top);
        // Both triangles share the diagonal: a box from (0, 0) to (4, 2) gives (0, 0), (4, 0), (4,
        // 2) and (0, 0), (4, 2), (0, 2).
        corners_.insert(corners_.end(), {low, {high.x, low.y}, high, low, high, {low.x, high.y}});
    }
    glBindVertexArray(layout_.id());
    glBindBuffer(GL_ARRAY_BUFFER, corners_buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(glm::vec2)),
                 corners_.data(), GL_STREAM_DRAW);
    glViewport(0, 0, size.x, size.y);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners_.size()));
    glBindVertexArray(0);
}

}  // namespace engine::desktop
