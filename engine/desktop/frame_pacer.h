#pragma once

#include <chrono>

namespace engine::desktop {

/// Holds a loop to a frame rate by sleeping.
class FramePacer {
public:
    /// Sleeps until the next frame is due. A late frame is not made up for; a rate of 0 or less never waits.
    void Wait(int frames_per_second);
    /// Whether `Wait` would sleep now: whether the frame is on time.
    bool Sleeps(int frames_per_second) const;

private:
    std::chrono::steady_clock::time_point due_ = std::chrono::steady_clock::now();
};

}  // namespace engine::desktop
