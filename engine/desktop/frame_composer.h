#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/image.h"
#include "engine/desktop/box_mask.h"
#include "engine/desktop/driver_threads.h"
#include "engine/desktop/interface_renderer.h"
#include "engine/desktop/kept_frame.h"
#include "engine/desktop/scene_renderer.h"
#include "engine/desktop/standing_poses.h"

namespace engine::desktop {

/// The boxes that a picture's drawings may colour, by drawing, where they are known.
using Footprints = std::vector<std::optional<RedrawArea>>;

/// Puts a frame together from every camera and the interface, at the window's own size: on the software
/// renderer, stretching a smaller picture costs more than its fewer pixels save. Where it can keep the last
/// frame, it draws again only where the new one differs: where the interface changed, and where what moves
/// before a still scene was and is, over a copy of that scene. A window that keeps its last frame keeps it
/// itself. A frame with little to draw again, which its caller waits for, is drawn by the driver's threads
/// on the caller's core.
class FrameComposer {
public:
    /// `window_keeps_frames` when the window's buffer still holds the last frame as the next is drawn, so
    /// that frames can go straight to it and still be drawn only where they changed.
    FrameComposer(bool window_keeps_frames, DriverThreads& driver_threads)
        : window_keeps_frames_(window_keeps_frames), driver_threads_(driver_threads) {}

    /// Takes what the next frame shows from the world as it stands, with no drawing that reaches the window's
    /// buffer, so that it may run while the driver still finishes the last frame there. An `exact` frame,
    /// such as a capture, shows every sprite as finely as it is shown; another may show a sprite at a new
    /// size from a size at hand for a frame or two, while its own is drawn away from the frame.
    void Prepare(bool exact);
    /// Into the window's back buffer: what was prepared, or the world as it stands. `awaited` when the caller
    /// waits for the frame before it does more.
    void Draw(bool awaited);
    /// What was last drawn, until the window presents it.
    static Image ReadBack();
    /// What the camera alone sees, the middle square of the screen scaled to width x height. It draws
    /// into the back buffer, which the next frame draws over.
    Image Snapshot(const Camera& camera, int width, int height);
    /// Has what the widgets of `tree` would draw ready for the interface drawn over every camera.
    void PrepareInterface(const Object& tree) { interface_.Prepare(tree); }

    const SceneStatistics& statistics() const;

private:
    /// Where a frame differs from the last one, or may.
    struct Changes {
        RedrawArea area;
        /// Whether the scene below the interface changed only in what moves before its kept still part.
        bool over_still = false;
        /// Of the pictures' drawings, those that were found.
        std::vector<Footprints> footprints;
        /// Of the drawings of the picture below the interface, when over the still part, those that are not
        /// the same as in the last frame: they lie wholly inside the area.
        std::vector<bool> moved;
    };

    /// What a frame shows, as `Prepare` took it.
    struct Frame {
        std::vector<CameraPicture> pictures;
        /// Of the pictures, those drawn before the interface.
        size_t below_interface = 0;
        /// Before which pictures some of the interface is drawn, over the picture before.
        std::vector<size_t> under_at;
    };

    Changes Changed(const std::vector<CameraPicture>& pictures, size_t below_interface);
    void Draw(const std::vector<CameraPicture>& pictures, size_t below_interface, const PixelBox& area);
    /// Within the area, over the still part of the one picture below the interface. False when that part
    /// cannot be put back, and nothing is drawn.
    bool DrawOverStill(const std::vector<CameraPicture>& pictures, Changes& changes);

    std::optional<Frame> prepared_;
    /// Of each camera whose still part may be kept, its bodies' poses in the last frame.
    std::map<const Camera*, StandingPoses> standing_;
    SceneRenderer scene_;
    InterfaceRenderer interface_;
    /// The interface drawn over a camera's picture, before the picture of the index; made when first needed.
    std::map<size_t, std::unique_ptr<InterfaceRenderer>> under_interface_;
    std::vector<size_t> under_at_;  ///< Of those, the ones the frame draws.
    bool layered_before_ = false;   ///< Whether the last frame drew some of them.
    KeptFrame kept_;
    BoxMask mask_;
    std::vector<CameraPicture> drawn_;  ///< The last frame's.
    /// Where the last frame's drawings lay on screen, as far as that was asked: a body that moves frame after
    /// frame is placed once a frame, not twice.
    std::vector<Footprints> footprints_;
    bool moved_before_ = false;  ///< Whether the last frame's scene differed from the one before.
    /// Whether the last frame that drew anything showed a still part of the scene from its copy.
    bool still_copied_ = false;
    const bool window_keeps_frames_;
    DriverThreads& driver_threads_;
    mutable SceneStatistics statistics_;  ///< The scene's, with the interface's beside them.
    /// Whether the window's buffer holds the last frame drawn.
    bool window_holds_frame_ = false;
};

}  // namespace engine::desktop
