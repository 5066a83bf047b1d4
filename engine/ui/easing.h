#pragma once

namespace engine::ui {

/// The numbers are part of the interface: callers choose a curve by its code.
enum class Easing { kLinear = 0, kIn = 1, kOut = 2, kInOut = 3, kBounceIn = 4, kBounceOut = 5 };

/// Maps progress (clamped to 0..1) onto a curve from 0 to 1. kBounceIn bounces as it comes in to land,
/// kBounceOut as it sets out.
float Ease(Easing easing, float progress);

}  // namespace engine::ui
