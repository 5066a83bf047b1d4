#pragma once

#include "engine/desktop/gl.h"
#include "engine/scene/lighting.h"
#include "engine/scene/packed_vertex.h"
#include "engine/scene/renderer.h"

namespace engine::desktop {

/// Shades every mesh. All the work is done at the vertices, because on the software renderer
/// the pixels are what a frame costs.
class SceneShader {
public:
    /// `poses` is the most that a drawing may have; with 1 the shader skips the lookup. Only a textured
    /// shader samples the drawing's texture: the software renderer pays for a branch not taken too.
    SceneShader(int poses, bool textured);

    /// A picture that fills the window may be drawn into a viewport this many times as wide and high about
    /// it, with clip space shrunk to match. The software renderer cuts each triangle that crosses the edge
    /// of clip space, and sends each batch of triangles with a corner beyond it the slow way, where one that
    /// crosses only the window's edge is filled no further than that edge. A power of two, so that every
    /// corner lands where it did to the bit.
    static constexpr int kGuardBand = 2;

    /// Describes PackedVertex to the bound vertex array.
    static void SetAttributes();

    /// For a viewport `guard_band` times as wide and high as the picture, about its centre.
    void SetScene(const View& view, const Light& light, int guard_band) const;
    /// Makes this the current program, set up for the drawing.
    void Use(const Drawing& drawing) const;

private:
    gl::Program program_;
    GLint poses_ = program_.Uniform("poses");
    GLint tint_ = program_.Uniform("tint");
    GLint lit_rim_white_ = program_.Uniform("lit_rim_white");
    GLint picture_ = program_.Uniform("picture");
};

}  // namespace engine::desktop
