#pragma once

namespace Tavrin::UI {

/// The standard easing curves by number: 0 unset, 1 linear, then in, out and in-out for sine (2-4), quad
/// (5-7), cubic (8-10), quart (11-13), quint (14-16), expo (17-19), circ (20-22), elastic (23-25), back
/// (26-28) and bounce (29-31), flash, in-flash, out-flash and in-out-flash (32-35), 36 zero and 37 custom.
namespace Curve {
inline constexpr int kUnset = 0;
inline constexpr int kInBack = 26;
inline constexpr int kOutBack = 27;
/// No animation at all.
inline constexpr int kZero = 36;
}  // namespace Curve

/// Progress from 0 to 1 (clamped) along the curve; the unset and custom curves are linear.
float EaseCurve(int curve, float progress);

}  // namespace Tavrin::UI
