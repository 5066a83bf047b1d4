#pragma once

#include "engine/core/math.h"

namespace engine {

/// The drawable area in pixels, counted from the bottom left. The window keeps it current.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static Vec2 size() { return {width_, height_}; }
    static float aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }

    /// A minimised window reports nothing; the last real size stands.
    static void Resize(int width, int height) {
        if (width <= 0 || height <= 0) return;
        width_ = width;
        height_ = height;
    }

    /// Whether the display may dim and sleep while the program runs: kNeverSleep keeps it awake,
    /// kSystemSetting leaves it to the system. The window follows it each frame.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleep_timeout() { return sleep_timeout_; }
    static void SetSleepTimeout(int timeout) { sleep_timeout_ = timeout; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline int sleep_timeout_ = kSystemSetting;
};

}  // namespace engine
