#pragma once

#include "engine/core/image.h"
#include "engine/desktop/interface_renderer.h"
#include "engine/desktop/scene_renderer.h"

namespace engine::desktop {

/// Puts a frame together from every camera and the interface. It draws straight into the window:
/// on the software renderer, stretching a smaller picture costs more than its fewer pixels save.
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
    SceneRenderer scene_;
    InterfaceRenderer interface_;
};

}  // namespace engine::desktop
