/*
 * Keeps a colour texture and a depth buffer of a chosen size behind one framebuffer: Bind directs
 * drawing into them, and Stretch then samples the colour across whichever framebuffer is bound by
 * that time.
 */
#include "engine/desktop/reduced_target.h"

#include <utility>

namespace engine::desktop {
namespace {

// One triangle, large enough to cover the viewport.
constexpr std::string_view kVertexSource = R"(
out vec2 place;

void main() {
    place = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(place * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The corners' `place` of 0 and 2 land at -1 and 3 in clip space, so across the viewport it runs
// from 0 to 1.
constexpr std::string_view kFragmentSource = R"(
uniform sampler2D picture;
in vec2 place;
out vec4 pixel;

void main() { pixel = texture(picture, place); }
)";

}  // namespace

ReducedTarget::ReducedTarget() : program_(kVertexSource, kFragmentSource) {}

void ReducedTarget::Bind(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    // Storage is remade, losing its contents, only when the size changes.
    if (std::exchange(size_, size) == size) return;

    glBindTexture(GL_TEXTURE_2D, color_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter wants mipmaps, which this single level lacks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);

    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
}

void ReducedTarget::Stretch() const {
    program_.Use();
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, color_.id());
    // Core profiles refuse to draw without a vertex array, even an empty one.
    glBindVertexArray(no_attributes_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine::desktop
