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

    /// Describes PackedVertex to the bound vertex array.
    static void SetAttributes();

    void SetScene(const View& view, const Light& light) const;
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
