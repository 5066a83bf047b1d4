#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// The frame clock, in seconds. It moves only when the world ticks, so tests can step it.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    /// This frame's length times the scale; kFixedStep inside a fixed update.
    static float delta() { return state_.delta; }
    static float real_delta() { return state_.real_delta; }
    static double now() { return state_.now; }
    static double real_now() { return state_.real_now; }
    static std::int64_t frame() { return state_.frame; }

    static float scale() { return state_.scale; }
    /// Takes effect from the next frame.
    static void SetScale(float scale) { state_.scale = scale; }

    /// What the window paces itself to.
    static int target_frame_rate() { return state_.target_frame_rate; }
    static void SetTargetFrameRate(int rate) { state_.target_frame_rate = rate; }

    /// The device's calendar clock: milliseconds since 1970 UTC.
    static std::int64_t UnixMs();
    /// Replaces the calendar clock; an empty function restores the real one.
    static void SetUnixClock(std::function<std::int64_t()> clock);

private:
    friend class World;

    struct State {
        float delta = 0;
        float real_delta = 0;
        double now = 0;
        double real_now = 0;
        std::int64_t frame = 0;
        float scale = 1;
        int target_frame_rate = 60;
    };

    static void Advance(float real_delta);

    static State state_;
};

}  // namespace engine
