#pragma once

#include <memory>

#include "engine/core/image.h"
#include "engine/desktop/scene_statistics.h"
#include "engine/desktop/window.h"

namespace engine::desktop {

/// The window, its input, drawing and sound, as the program's main loop needs them.
/// Make it before any label, which measures its text with the platform's font.
class Platform {
public:
    /// Off screen there is no sound. Throws one sentence for the player when there is no display or no
    /// OpenGL.
    explicit Platform(const WindowOptions& options);
    ~Platform();

    /// One whole frame of the current world: input, its tick by the real clock, drawing, sound,
    /// and a sleep that holds the target frame rate.
    void RunFrame();

    // The steps of a frame, for a loop that keeps its own clock.

    void PumpInput();
    /// Draws the world as it stands and hands it to the driver, whose threads finish it while the program
    /// goes on. It is shown before `RunFrame`'s pause, or else before anything more is drawn.
    void Draw() { Draw(/*awaited=*/false); }
    /// Draws the world as it stands into a picture of the screen's size.
    Image Capture();

    /// Of the last frame drawn.
    const SceneStatistics& statistics() const;

private:
    struct Devices;

    /// `awaited` when nothing more is done until the frame is shown.
    void Draw(bool awaited);
    /// Shows the frame that was drawn last, if it has not been.
    void ShowDrawn();

    std::unique_ptr<Devices> devices_;
};

}  // namespace engine::desktop
