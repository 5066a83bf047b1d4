#include "engine/desktop/quad_batch.h"

#include <fmt/core.h>

#include <cstddef>

namespace engine::desktop {
namespace {

constexpr size_t kIndicesPerQuad = 6;
constexpr float kSharpestEdge = 0.001f;

constexpr std::string_view kVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 vertex_uv;
layout(location = 2) in vec4 vertex_color;
uniform vec2 half_screen;
uniform vec4 clip;
uniform vec2 softness;
out vec2 uv;
out vec4 color;
out vec4 inside;
void main() {
    uv = vertex_uv;
    color = vertex_color;
    inside = vec4(position - clip.xy, clip.zw - position) / softness.xyxy;
    gl_Position = vec4(position / half_screen, 0.0, 1.0);
})";

constexpr std::string_view kFragmentShader = R"(
uniform sampler2D picture;
in vec2 uv;
in vec4 color;
in vec4 inside;
out vec4 result;
void main() {
    result = color;
#if TEXTURED
    result *= texture(picture, uv);
    result.rgb = min(result.rgb, result.a);
#endif
#if SOFT
    vec2 nearest = min(inside.xy, inside.zw);
    result *= clamp(min(nearest.x, nearest.y), 0.0, 1.0);
#endif
})";

gl::Program Compile(bool textured, bool soft) {
    return {kVertexShader,
            fmt::format("#define TEXTURED {:d}\n#define SOFT {:d}\n{}", textured, soft, kFragmentShader)};
}

}  // namespace

QuadBatch::QuadBatch()
    : programs_{Compile(false, false), Compile(true, false), Compile(false, true), Compile(true, true)} {
    glBindVertexArray(layout_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_.id());
    gl::SetAttribute(0, 2, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, position));
    gl::SetAttribute(1, 2, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, uv));
    gl::SetAttribute(2, 4, GL_FLOAT, sizeof(QuadVertex), offsetof(QuadVertex, color));
    glBindVertexArray(0);
}

void QuadBatch::Add(GLuint texture, const std::array<QuadVertex, 4>& quad) {
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().clip != clip_) {
        runs_.push_back({texture, clip_, vertices_.size() / quad.size()});
    }
    ++runs_.back().quads;
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
}

void QuadBatch::Flush(Vec2 pixel_size, Vec2 unit_size) {
    glBindVertexArray(layout_.id());
    Upload();
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Run& run : runs_) Draw(run, pixel_size, unit_size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    Discard();
}

void QuadBatch::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(QuadVertex), vertices_.data(), GL_STREAM_DRAW);
    if (vertices_.size() / 4 <= indexed_quads_) return;
    indexed_quads_ = vertices_.size() / 2;  // Twice the need, so that this is rare.
    std::vector<GLuint> indices;
    for (GLuint first = 0; first < indexed_quads_ * 4; first += 4) {
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
}

void QuadBatch::Draw(const Run& run, Vec2 pixel_size, Vec2 unit_size) const {
    const bool soft = run.clip && run.clip->softness != Vec2(0);
    const gl::Program& program = programs_[(run.texture != 0) + 2 * soft];
    program.Use();
    glUniform2f(program.Uniform("half_screen"), unit_size.x / 2, unit_size.y / 2);
    gl::SetEnabled(GL_SCISSOR_TEST, run.clip.has_value());
    if (run.clip) {
        const ui::Rect& area = run.clip->area;
        const auto to_pixels = [&](Vec2 point) {
            return glm::ivec2(glm::round(glm::clamp(point / unit_size + 0.5f, 0.0f, 1.0f) * pixel_size));
        };
        const glm::ivec2 corner = to_pixels(area.min);
        const glm::ivec2 size = glm::max(to_pixels(area.max) - corner, 0);
        const Vec2 softness = glm::max(run.clip->softness, kSharpestEdge);
        glScissor(corner.x, corner.y, size.x, size.y);
        glUniform4f(program.Uniform("clip"), area.min.x, area.min.y, area.max.x, area.max.y);
        glUniform2f(program.Uniform("softness"), softness.x, softness.y);
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * kIndicesPerQuad), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.first_quad * kIndicesPerQuad * sizeof(GLuint)));
}

}  // namespace engine::desktop
