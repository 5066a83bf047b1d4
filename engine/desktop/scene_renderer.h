#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "engine/core/image.h"
#include "engine/desktop/camera_picture.h"
#include "engine/desktop/scene_shader.h"
#include "engine/desktop/scene_statistics.h"
#include "engine/desktop/still_scene.h"
#include "engine/scene/camera.h"

namespace engine::desktop {

/// Draws what cameras see.
class SceneRenderer {
public:
    /// Resets the statistics and frees the meshes that nobody holds any more.
    void BeginFrame();
    /// Within `area` of the screen.
    void Draw(const CameraPicture& picture, const PixelBox& area);
    /// Lets go of what is kept for cameras that took none of these pictures.
    void KeepOnly(const std::vector<CameraPicture>& pictures);

    const SceneStatistics& statistics() const { return statistics_; }

private:
    struct UploadedMesh {
        explicit UploadedMesh(const Mesh& mesh);

        gl::VertexArray layout;
        gl::Buffer vertices;
        gl::Buffer indices;
    };

    struct UploadedTexture {
        std::weak_ptr<const Image> source;
        gl::Texture name;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
    };

    void Draw(const Drawing& drawing);
    void SetScene(const CameraPicture& picture) const;
    /// Draws the still part from its copy, drawing the copy first if it is out of date. False when no copy
    /// can be used; else the opaque drawings that are left to draw are `moving`.
    bool DrawStill(const CameraPicture& picture, std::vector<Drawing>& moving);
    /// Binds the material's texture, uploading it again when its pixels have changed.
    void BindTexture(const std::shared_ptr<Texture>& texture);
    void DrawRanges(const Drawing& drawing);

    /// Indexed by skinned + 2 * textured.
    std::array<SceneShader, 4> shaders_{SceneShader(1, false), SceneShader(1 + Mesh::kMostBones, false),
                                        SceneShader(1, true), SceneShader(1 + Mesh::kMostBones, true)};
    std::unordered_map<std::shared_ptr<const Mesh>, UploadedMesh> meshes_;
    std::unordered_map<const Image*, UploadedTexture> textures_;
    SceneStatistics statistics_;
    /// For cameras that draw the whole picture, by camera. A camera made where a gone one was finds a copy
    /// that answers only to its own setting and drawings.
    std::unordered_map<const Camera*, StillScene> stills_;
};

}  // namespace engine::desktop
