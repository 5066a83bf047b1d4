#pragma once

#include "engine/core/image.h"
#include "engine/desktop/interface_renderer.h"
#include "engine/desktop/kept_frame.h"
#include "engine/desktop/scene_renderer.h"

namespace engine::desktop {

/// Puts a frame together from every camera and the interface, at the window's own size: on the software
/// renderer, stretching a smaller picture costs more than its fewer pixels save. Where it can keep the last
/// frame, it draws again only where the new one differs.
class FrameComposer {
public:
    /// Into the window's back buffer.
    void Draw();
    /// What was last drawn, until the window presents it.
    static Image ReadBack();
    /// What the camera alone sees, the middle square of the screen scaled to width x height. It draws
    /// into the back buffer, which the next frame draws over.
    Image Snapshot(const Camera& camera, int width, int height);

    const SceneStatistics& statistics() const { return scene_.statistics(); }

private:
    void Draw(const std::vector<CameraPicture>& pictures, size_t below_interface, const PixelBox& area);

    SceneRenderer scene_;
    InterfaceRenderer interface_;
    KeptFrame kept_;
    std::vector<CameraPicture> drawn_;  ///< The last frame's.
    bool moved_before_ = false;         ///< Whether the last frame's scene differed from the one before.
};

}  // namespace engine::desktop
