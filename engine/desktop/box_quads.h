#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/image.h"
#include "engine/desktop/gl.h"

namespace engine::desktop {

/// Two triangles for each of a few boxes of a framebuffer, to draw into those boxes alone with one call.
class BoxQuads {
public:
    /// Places the corners, given in pixels, by its `size` uniform: the framebuffer's.
    static constexpr std::string_view kVertexShader = R"(
layout(location = 0) in vec2 position;
uniform vec2 size;
void main() { gl_Position = vec4(position / size * 2.0 - 1.0, 0.0, 1.0); })";

    BoxQuads();

    /// With the program in use, whose `size` is set, over the whole framebuffer of that size.
    void Draw(std::span<const PixelBox> boxes, glm::ivec2 size);

private:
    gl::VertexArray layout_;
    gl::Buffer corners_buffer_;
    std::vector<glm::vec2> corners_;
};

}  // namespace engine::desktop
