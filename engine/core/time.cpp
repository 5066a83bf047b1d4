/*
 * Moves the frame clock one step at a time and reads the calendar clock, from a replacement
 * function if one is set.
 */
#include "engine/core/time.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {

std::function<std::int64_t()> unix_clock;

}  // namespace

Time::State Time::state_;

std::int64_t Time::UnixMs() {
    if (unix_clock) return unix_clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Time::SetUnixClock(std::function<std::int64_t()> clock) { unix_clock = std::move(clock); }

void Time::Advance(float real_delta) {
    state_.real_delta = real_delta;
    // At scale 0.5 a real 0.02 s moves now by 0.01 and real_now by 0.02.
    state_.delta = real_delta * state_.scale;
    state_.real_now += state_.real_delta;
    state_.now += state_.delta;
    ++state_.frame;
}

}  // namespace engine
