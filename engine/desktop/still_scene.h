#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/desktop/camera_picture.h"
#include "engine/desktop/frame_target.h"

namespace engine::desktop {

/// The opaque part of one camera's picture that stood still, kept drawn with its depth, so that a frame in
/// which only the rest moves copies it instead of drawing it again. On the software renderer the hall's
/// scenery costs more to draw than all the rest of its frame, and it never moves, while its role breathes
/// and snow falls before it.
///
/// Opaque drawings that test depth hide one another by depth alone, so drawing the still ones first and
/// the moving ones after gives the picture that drawing them in any order would. A textured drawing counts
/// as moving: its picture may have been drawn again.
class StillScene {
public:
    /// The buffers of a copy that was let go of, which another copy that fits the same framebuffers can be
    /// drawn into.
    struct Buffers {
        FrameTarget target;
        FrameFormats formats;
    };

    /// Fits the framebuffer bound now, and those with its depth and stencil formats.
    StillScene();

    /// Takes this frame's picture and returns its opaque drawings that stood still since the last frame in
    /// the same setting; the other opaque ones are `moving`. A new setting makes them all move. The
    /// framebuffer bound now is the one that this frame's copy goes to.
    std::vector<Drawing> Sort(const CameraPicture& picture, std::vector<Drawing>& moving);
    /// What `Sort` would return for the picture, without taking it.
    std::vector<Drawing> Standing(const CameraPicture& picture, std::vector<Drawing>& moving) const;
    /// Whether the copy holds `still`, drawn in the picture's setting, or some of them with nothing else:
    /// one that stopped only now is drawn over the copy as if it moved, and goes to `unheld`.
    bool Holds(const CameraPicture& picture, std::span<const Drawing> still,
               std::vector<Drawing>* unheld = nullptr) const;
    /// Of the picture's opaque drawings, those that a copy that `Holds` the still ones lacks, in the
    /// picture's order: a frame drawn whole draws them so, and where two of them meet at the same depth the
    /// one drawn last shows.
    std::vector<Drawing> Unheld(const CameraPicture& picture) const;
    /// How many drawings the copy holds.
    size_t held_count() const { return held_ ? held_->drawings.size() : 0; }
    /// Binds the copy for drawing `still` into it, and takes note that it holds them. Without buffers of the
    /// screen's size it takes those of `spare` when they fit its framebuffers, and makes new ones only
    /// otherwise: true when it made them.
    bool BeginDrawing(const CameraPicture& picture, std::span<const Drawing> still,
                      std::optional<Buffers>& spare);
    /// Copies colour and depth to the picture's area of the framebuffer that copies go to, and binds that.
    /// False when it cannot take them, and then never again.
    bool CopyOut();
    /// The same into boxes of it: colour alone into `flat`, where nothing is drawn that tests depth, and
    /// colour with depth into `deep`. Colour alone costs half as much.
    bool CopyOut(std::span<const PixelBox> flat, std::span<const PixelBox> deep);

    /// Lets go of the copy once the setting that it was drawn in has not been seen for a while: a camera that
    /// moves frame after frame, as a battle's does, never shows it again, and it holds a whole screen's
    /// colour and depth.
    void ForgetStale(const CameraPicture& picture);
    /// Forgets the copy, and gives up its buffers for another to be drawn into; none when it had none.
    std::optional<Buffers> LetGo();

    /// Whether the setting has stood long enough for a copy to be worth drawing. A copy costs a frame about
    /// a quarter more than drawing it whole, and pays that back only in the frames that show it after: a
    /// battle's camera stops for a frame or two as its player turns, and a body that stops as long joins
    /// the still part only to leave it again, so each copy that is left unseen doubles the wait for the
    /// next, and each that is seen again halves it.
    bool worth_drawing() const { return standing_frames_ >= wait_; }
    /// Whether drawings that stopped since the copy was drawn, and so are drawn over it in every frame, have
    /// stood long enough to be drawn into it: a body that stops for a frame or two, as a battle's do, would
    /// only make the copy be drawn again and again.
    bool outgrown() const;

    /// Whether copies can stand in for drawing on this framebuffer at all.
    bool usable() const { return usable_; }
    /// Whether the framebuffers it fits have a stencil.
    bool stenciled() const { return formats_.depth == GL_DEPTH24_STENCIL8; }

private:
    bool usable_ = true;
    FrameFormats formats_;
    GLint target_ = 0;  ///< This frame's.
    /// The last frame's setting and opaque drawings.
    std::optional<CameraPicture> last_;

    FrameTarget copy_;
    /// The setting and drawings that the copy holds.
    std::optional<CameraPicture> held_;
    /// The frames in a row that showed another setting than the copy's.
    int stale_frames_ = 0;
    /// The frames in a row that showed the setting of the frame before, since the copy was last drawn.
    int standing_frames_ = 0;
    /// The still drawings that the copy does not hold, as the last frame in the setting of the one before
    /// showed them, and the frames in a row that showed them so.
    std::vector<Drawing> unheld_;
    int unheld_frames_ = 0;
    /// Of those, how many a copy waits for.
    int wait_ = 1;
    /// Whether the copy was drawn and not yet put back, and whether it was put back in a later frame.
    bool fresh_ = false;
    bool shown_again_ = false;

    /// Makes the next copy wait longer when the one held now was never shown again, and less long when it
    /// was.
    void CountWaste();
};

}  // namespace engine::desktop
