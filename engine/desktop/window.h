#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::desktop {

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Draws into memory and needs no display.
    bool off_screen = false;
    /// Off screen, whether the buffer keeps each frame for the next, as nothing swaps it away; without,
    /// frames are drawn as into a window on a desktop.
    bool off_screen_keeps_frames = true;
    /// Edges are always smoothed on a graphics card; this asks the same of the software renderer, at a cost.
    bool always_smooth = false;
};

/// Whether what SDL shows would be seen: on the video driver that it has chosen, or else the one that it
/// would choose from those it is told to try, or else on the desktop that the environment names. Its message
/// boxes reach for the desktop whatever the driver.
bool IsDisplayVisible();

/// The window and its OpenGL ES 3 context, current for as long as it lives.
class Window {
public:
    /// Throws one sentence for the player when there is no display or no OpenGL.
    explicit Window(const WindowOptions& options);

    /// In pixels, which on a dense display are finer than the points that the desktop counts in.
    glm::ivec2 pixel_size() const;
    glm::ivec2 point_size() const;

    /// Hands what is drawn so far to the driver, whose threads may go on with it while the program does other
    /// work before `Present`.
    void HandOver();
    /// Shows what was drawn, once the driver has finished it.
    void Present();
    /// Whether what was presented stays in the buffer that the next frame is drawn into: off screen nothing
    /// swaps it away.
    bool keeps_frames() const { return keeps_frames_; }

private:
    struct Video {
        explicit Video(bool off_screen);
        Video(const Video&) = delete;
        ~Video();
    };

    bool Open(const WindowOptions& options, int samples);

    bool off_screen_;
    bool keeps_frames_;
    Video video_;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_;
    std::unique_ptr<void, void (*)(void*)> context_;
};

}  // namespace engine::desktop
