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

    void Draw(const Drawing& drawing);
    void DrawRanges(const Drawing& drawing);

    SceneShader rigid_{1};
    SceneShader skinned_{1 + Mesh::kMostBones};
    std::unordered_map<std::shared_ptr<const Mesh>, UploadedMesh> meshes_;
    SceneStatistics statistics_;
};

}  // namespace engine::desktop
