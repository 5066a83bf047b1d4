#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "engine/core/image.h"
#include "engine/desktop/camera_picture.h"
#include "engine/desktop/redraw_area.h"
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
    /// Whether the picture's still part is kept as it stands now, drawn over the whole screen, so that
    /// `RestoreStill` can put it back.
    bool KeepsStill(const CameraPicture& picture) const;
    /// The opaque drawings that `DrawOver` must draw over the kept still part of the picture once it is put
    /// back. Nothing when the copy does not hold it.
    std::optional<std::vector<Drawing>> StillMoving(const CameraPicture& picture);
    /// Puts the kept still part of the picture back within the boxes of `area`: its colour into `flat` and
    /// its colour with its depth into `deep`, which together hold them. False when the copy cannot be taken.
    bool RestoreStill(const CameraPicture& picture, const RedrawArea& area, std::span<const PixelBox> flat,
                      std::span<const PixelBox> deep);
    /// Draws the moving opaque drawings and those that can be seen through within `area`, over what
    /// `RestoreStill` put back. Those that are `unmasked` are drawn past the stencil test, as they colour
    /// nothing outside the boxes that were put back.
    void DrawOver(const CameraPicture& picture, std::span<const Drawing> moving, const PixelBox& area,
                  std::span<const Drawing> unmasked);
    /// Lets go of what is kept for cameras that took none of these pictures.
    void KeepOnly(const std::vector<CameraPicture>& pictures);

    const SceneStatistics& statistics() const { return statistics_; }
    /// Whether this frame showed a still part of the scene from its copy.
    bool copied_still() const { return copied_still_; }
    /// Whether a copy of some camera's still part is kept, to be shown again.
    bool holds_still() const;

private:
    struct UploadedMesh {
        explicit UploadedMesh(const std::shared_ptr<const Mesh>& mesh);
        UploadedMesh(const UploadedMesh&) = delete;
        UploadedMesh& operator=(const UploadedMesh&) = delete;
        /// Gives the vertices back to a mesh that others still hold.
        ~UploadedMesh();

        std::weak_ptr<const Mesh> mesh;
        size_t vertex_count;
        gl::VertexArray layout;
        gl::Buffer vertices;
        gl::Buffer indices;
        /// The frames that began since it was uploaded.
        int frames = 0;
    };

    struct UploadedTexture {
        std::weak_ptr<const Image> source;
        gl::Texture name;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
    };

    void Draw(const Drawing& drawing);
    /// The opaque drawings left over a cleared or restored area, then those that can be seen through.
    void DrawRest(const CameraPicture& picture, std::span<const Drawing> opaque,
                  std::span<const Drawing> unmasked = {});
    void SetScene(const CameraPicture& picture) const;
    /// Draws the still part from its copy, drawing the copy first if it is out of date. False when no copy
    /// can be used; else the opaque drawings that are left to draw are `moving`.
    bool DrawStill(const CameraPicture& picture, std::vector<Drawing>& moving);
    /// Binds the material's texture, uploading it again when its pixels have changed.
    void BindTexture(const std::shared_ptr<Texture>& texture);
    void DrawRanges(const Drawing& drawing);
    static bool ReadsBuffersBack();

    /// Indexed by skinned + 2 * textured.
    std::array<SceneShader, 4> shaders_{SceneShader(1, false), SceneShader(1 + Mesh::kMostBones, false),
                                        SceneShader(1, true), SceneShader(1 + Mesh::kMostBones, true)};
    /// Whether the driver gives back what a buffer holds, so that meshes can let go of their vertices.
    bool reads_buffers_ = ReadsBuffersBack();
    std::unordered_map<std::shared_ptr<const Mesh>, UploadedMesh> meshes_;
    std::unordered_map<const Image*, UploadedTexture> textures_;
    SceneStatistics statistics_;
    /// Drawn since the driver last had its work handed to it.
    int triangles_unsent_ = 0;
    /// Whether runs of triangles are handed over as they are drawn, rather than with the frame.
    bool hands_over_ = true;
    bool copied_still_ = false;
    /// For cameras that draw the whole picture, by camera. A camera made where a gone one was finds a copy
    /// that answers only to its own setting and drawings.
    std::unordered_map<const Camera*, StillScene> stills_;
    /// The buffers of the copy of a camera that went out of sight, as the hall's does behind a screen, for
    /// the next copy to be drawn into until the scene changes. The software renderer keeps what it drew with
    /// in its spare lists of work until it uses them again, which in a scene as light as the hall's may be
    /// never: buffers let go and made anew each time a screen came and went were as likely to stay in memory.
    std::optional<StillScene::Buffers> spare_copy_;
    /// The one that the copies were drawn in.
    int scene_ = -1;
};

}  // namespace engine::desktop
