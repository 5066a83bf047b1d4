/*
 * Builds the program that draws a mesh and feeds it vertices, scene and material. Light, rim, glow
 * and fog are worked out at each vertex, so the fragment stage only passes on the interpolated
 * colour or multiplies it by the texture. Uniforms belong to one program, so `SetScene` has to run
 * on each variant that will draw, while `Use` sets what differs between drawings.
 */
#include "engine/desktop/scene_shader.h"

#include <fmt/core.h>

#include <bit>
#include <cstddef>
#include <cstdint>

namespace engine::desktop {
namespace {

// The sign in `Lit` keeps normals facing outward under a mirrored pose, whose cofactors would flip
// them. The rim grows with the cube of the edge term, so 0.5 there gives only 0.125 of it. Fog
// reaches lit materials alone, while the mix to white comes last and covers fog too.
constexpr std::string_view kVertexSource = R"(
// The position, and the first four bytes after it as a fourth float that goes unused: the software
// renderer fetches four floats in fewer instructions than three.
layout(location = 0) in vec4 position_and_next;
// The normal's steps, then the pose and the glow as the low and high byte of one more short: the driver
// fetches and converts each attribute for itself, and one of four shorts costs it less than a normal, a
// pose and a glow apart.
layout(location = 1) in vec4 normal_pose_glow;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 uv;

uniform mat4 to_clip;
uniform vec3 eye, to_sun, sun, ambient, bounce, rim, fog;
uniform vec2 fog_start_density;
uniform vec4 tint;
uniform vec3 lit_rim_white;
uniform mat4 poses[POSES];

out vec4 shade;
out vec2 texel;

vec3 Lit(vec3 base, vec3 world, mat3 axes) {
    // The cofactors turn a normal correctly under any scale; only its direction counts.
    mat3 cofactors = mat3(cross(axes[1], axes[2]), cross(axes[2], axes[0]), cross(axes[0], axes[1]));
    vec3 facing = cofactors * normal_pose_glow.xyz * sign(dot(axes[0], cofactors[0]));
    facing /= max(length(facing), 1e-12);
    float glow = float((int(normal_pose_glow.w) >> 8) & 255) * (1.0 / 255.0);
    vec3 to_eye = eye - world;
    float range = length(to_eye);

    float edge = 1.0 - abs(dot(facing, to_eye)) / range;
    vec3 light = mix(bounce, ambient, facing.y * 0.5 + 0.5) + sun * max(dot(facing, to_sun), 0.0);
    vec3 lit = mix(base * light + rim * (edge * edge * edge * lit_rim_white.y), base, glow);
    return mix(lit, fog, clamp((range - fog_start_density.x) * fog_start_density.y, 0.0, 1.0));
}

void main() {
    mat4 to_world = poses[POSES > 1 ? int(normal_pose_glow.w) & 255 : 0];
    vec4 world = to_world * vec4(position_and_next.xyz, 1.0);
    gl_Position = to_clip * world;
    shade = color * tint;
    if (lit_rim_white.x > 0.0) shade.rgb = Lit(shade.rgb, world.xyz, mat3(to_world));
    shade.rgb = mix(shade.rgb, vec3(1.0), lit_rim_white.z);
    texel = uv;
}
)";

constexpr std::string_view kFragmentSource = R"(
in vec4 shade;
in vec2 texel;
out vec4 pixel;

#if TEXTURED
uniform sampler2D picture;
void main() { pixel = shade * texture(picture, texel); }
#else
void main() { pixel = shade; }
#endif
)";

}  // namespace

// The flag is formatted with `:d` because `#if` needs 0 or 1, not the word true or false.
SceneShader::SceneShader(int poses, bool textured)
    : program_(fmt::format("#define POSES {}\n{}", poses, kVertexSource),
               fmt::format("#define TEXTURED {:d}\n{}", textured, kFragmentSource)) {}

void SceneShader::SetAttributes() {
    // With pose 3 and glow 255 the signed short reads -253: its low byte still gives 3, and
    // shifting by 8 and masking gives 255.
    static_assert(offsetof(PackedVertex, pose) == offsetof(PackedVertex, normal) + 3 * sizeof(std::int16_t) &&
                      offsetof(PackedVertex, glow) == offsetof(PackedVertex, pose) + 1 &&
                      std::endian::native == std::endian::little,
                  "the pose and the glow make the low and the high byte of the short after the normal");
    constexpr size_t kStride = sizeof(PackedVertex);
    // The fourth float fetched with the position must stay inside the same vertex, or the last one
    // would read past the buffer.
    static_assert(offsetof(PackedVertex, position) + 4 * sizeof(float) <= kStride);
    gl::SetAttribute(0, 4, GL_FLOAT, kStride, offsetof(PackedVertex, position));
    // Left as whole numbers, since the shader splits the fourth short into bytes; `Lit` brings the
    // normal to unit length itself.
    gl::SetAttribute(1, 4, GL_SHORT, kStride, offsetof(PackedVertex, normal));
    gl::SetAttribute(2, 4, GL_UNSIGNED_BYTE, kStride, offsetof(PackedVertex, color), /*normalized=*/true);
    gl::SetAttribute(3, 2, GL_FLOAT, kStride, offsetof(PackedVertex, uv));
}

void SceneShader::SetScene(const View& view, const Light& light) const {
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("to_clip"), 1, GL_FALSE, &view.to_clip[0][0]);
    glUniform3fv(program_.Uniform("eye"), 1, &view.position[0]);
    const Vec3 to_sun = Euler({light.sun_angles, 0}) * -kForward;
    glUniform3fv(program_.Uniform("to_sun"), 1, &to_sun[0]);
    const std::pair<const char*, Color> colors[] = {{"sun", light.sun},
                                                    {"ambient", light.ambient},
                                                    {"bounce", light.bounce},
                                                    {"rim", light.rim},
                                                    {"fog", light.fog}};
    for (const auto& [name, color] : colors) glUniform3f(program_.Uniform(name), color.r, color.g, color.b);
    // A fog range of 10 to 50 gives a density of 1/40, so a vertex 30 away is half fog. An empty
    // or reversed range gives 0, which turns fog off instead of dividing by zero.
    const float fog_depth = light.fog_range[1] - light.fog_range[0];
    glUniform2f(program_.Uniform("fog_start_density"), light.fog_range[0], fog_depth > 0 ? 1 / fog_depth : 0);
}

void SceneShader::Use(const Drawing& drawing) const {
    const Material& material = drawing.material;
    program_.Use();
    // The address of the first pose is taken, so a drawing needs at least one.
    glUniformMatrix4fv(poses_, static_cast<GLsizei>(drawing.poses.size()), GL_FALSE, &drawing.poses[0][0][0]);
    glUniform4f(tint_, material.tint.r, material.tint.g, material.tint.b, material.tint.a * material.alpha);
    glUniform3f(lit_rim_white_, material.lit, material.rim, material.white);
    if (material.texture) glUniform1i(picture_, 0);
}

}  // namespace engine::desktop
