#pragma once

#include <memory>
#include <unordered_map>

#include "engine/desktop/scene_shader.h"
#include "engine/desktop/scene_statistics.h"
#include "engine/scene/camera.h"

namespace engine::desktop {

/// Draws what cameras see.
class SceneRenderer {
public:
    /// Resets the statistics and frees the meshes that nobody holds any more.
    void BeginFrame();
    void Draw(const Camera& camera);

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
    /// Binds the material's texture, uploading it again when its pixels have changed.
    void BindTexture(const std::shared_ptr<Texture>& texture);
    void DrawRanges(const Drawing& drawing);

    SceneShader rigid_{1};
    SceneShader skinned_{1 + Mesh::kMostBones};
    std::unordered_map<std::shared_ptr<const Mesh>, UploadedMesh> meshes_;
    std::unordered_map<const Image*, UploadedTexture> textures_;
    SceneStatistics statistics_;
};

}  // namespace engine::desktop
