#pragma once

#include <span>

#include "engine/core/image.h"
#include "engine/desktop/interface_renderer.h"
#include "engine/desktop/reduced_target.h"
#include "engine/desktop/scene_renderer.h"

namespace engine::desktop {

/// Puts a frame together from every camera and the interface.
class FrameComposer {
public:
    /// Into the window's back buffer.
    void Draw();
    /// What was last drawn, until the window presents it.
    static Image ReadBack();

    const SceneStatistics& statistics() const { return scene_.statistics(); }

private:
    /// The cameras beneath the interface, at the resolution that the quality level allows.
    void DrawBackdrop(std::span<const Ref<Camera>> cameras);

    SceneRenderer scene_;
    ReducedTarget reduced_;
    InterfaceRenderer interface_;
};

}  // namespace engine::desktop
