/*
 * Bends clamped progress along sine curves or a bouncing curve, which kBounceOut runs backwards
 * and upside down.
 */
#include "engine/ui/easing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine::ui {
namespace {

/// A ball dropped on 1 that keeps half its speed at each of three rebounds.
float Bounce(float progress) {
    constexpr float kFallsInAll = 1 + 1 + 0.5f + 0.25f;
    float time = progress * kFallsInAll;
    if (time < 1) return time * time;
    time -= 1;
    // Each arc lasts 2 * rise and dips rise squared below 1. Progress 0.8 is time 2.2, which is
    // 0.2 into the second arc, giving 1 - 0.2 * (0.5 - 0.2) = 0.94.
    float rise = 0.5f;
    for (; time > 2 * rise && rise > 0.125f; rise /= 2) time -= 2 * rise;
    return 1 - time * (2 * rise - time);
}

}  // namespace

float Ease(Easing easing, float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Keeps the ends exact, whatever rounding the curves bring.
    if (t == 0 || t == 1) return t;
    switch (easing) {
        case Easing::kLinear:
            break;
        case Easing::kIn:
            return 1 - std::cos(t * kPi / 2);
        case Easing::kOut:
            return std::sin(t * kPi / 2);
        case Easing::kInOut:
            return (1 - std::cos(t * kPi)) / 2;
        case Easing::kBounceIn:
            return Bounce(t);
        case Easing::kBounceOut:
            return 1 - Bounce(1 - t);
    }
    return t;
}

}  // namespace engine::ui
