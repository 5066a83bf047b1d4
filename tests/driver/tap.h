#pragma once

#include "engine/core/input.h"

namespace test {

/// Queues a click for the next frame, without stepping.
inline void Tap(engine::Vec2 pixel) {
    using Phase = engine::PointerEvent::Phase;
    for (const Phase phase : {Phase::kDown, Phase::kUp})
        engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, pixel});
}

}  // namespace test
