/*
 * Each wait moves one stored due time on by a frame's period; asking whether it would sleep leaves
 * that time alone.
 */
#include "engine/desktop/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace engine::desktop {
namespace {

std::chrono::nanoseconds Period(int frames_per_second) {
    return std::chrono::nanoseconds(std::chrono::seconds(1)) / frames_per_second;
}

}  // namespace

void FramePacer::Wait(int frames_per_second) {
    if (frames_per_second <= 0) return;
    // At 50 frames a second this adds 20 ms; if that moment has passed, now replaces it.
    due_ = std::max(due_ + Period(frames_per_second), std::chrono::steady_clock::now());
    std::this_thread::sleep_until(due_);
}

bool FramePacer::Sleeps(int frames_per_second) const {
    return frames_per_second > 0 && due_ + Period(frames_per_second) > std::chrono::steady_clock::now();
}

}  // namespace engine::desktop
