#include "engine/desktop/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace engine::desktop {

void FramePacer::Wait(int frames_per_second) {
    if (frames_per_second <= 0) return;
    const auto period = std::chrono::nanoseconds(std::chrono::seconds(1)) / frames_per_second;
    due_ = std::max(due_ + period, std::chrono::steady_clock::now());
    std::this_thread::sleep_until(due_);
}

}  // namespace engine::desktop
