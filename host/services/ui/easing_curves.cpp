/*
 * Turns a curve number and a progress into an eased value, keeping no state between calls.
 * EaseCurve clamps the progress, then splits the numbers 2 to 31 into a family and a form (0 in, 1
 * out, 2 in-out) and works out the shape itself or through the helpers above it. Back and elastic
 * curves can leave the range 0 to 1 on the way, and the flash forms 33 to 35 are back at 0 when
 * the progress reaches 1.
 */
#include "host/services/ui/easing_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tavrin::UI {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

// Four parabolas that meet at 1: the first gets there at t = 1 / d, since d * d equals n, and each
// later arc dips to its lift at its centre and climbs back. The second spans 0.5 / d either side
// of its centre, so its ends give 0.25 + 0.75 = 1. Changing one constant alone breaks these joins.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    const auto arc = [&](float centre, float lift) {
        const float from = t - centre / d;
        return n * from * from + lift;
    };
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return arc(1.5f, 0.75f);
    if (t < 2.5f / d) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

/// One power curve in its in, out or in-out form.
float Power(int form, float t, float power) {
    if (form == 0) return std::pow(t, power);
    if (form == 1) return 1 - std::pow(1 - t, power);
    // Two half-size copies meet at 0.5: with power 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    return t < 0.5f ? std::pow(2 * t, power) / 2 : 1 - std::pow(-2 * t + 2, power) / 2;
}

float Flash(int form, float t) {
    // A flash runs to the end and back; the in and out forms lean as their power curves do.
    const float there = t < 0.5f ? t * 2 : (1 - t) * 2;
    if (form == 0) return t;
    if (form == 1) return Power(0, there, 2);
    if (form == 2) return Power(1, there, 2);
    return Power(2, there, 2);
}

}  // namespace

float EaseCurve(int curve, float t) {
    // The circ roots below need this: a progress of 1.1 would put a negative number under them.
    t = std::clamp(t, 0.0f, 1.0f);
    if (curve == Curve::kZero) return 1;
    if (curve >= 2 && curve <= 31) {
        // Three numbers make a family: 27 gives 25 / 3 = 8 and 25 % 3 = 1, the out form of back.
        const int family = (curve - 2) / 3;
        const int form = (curve - 2) % 3;
        switch (family) {
            case 0:
                if (form == 0) return 1 - std::cos(t * kPi / 2);
                if (form == 1) return std::sin(t * kPi / 2);
                return -(std::cos(kPi * t) - 1) / 2;
            case 1:
                return Power(form, t, 2);
            case 2:
                return Power(form, t, 3);
            case 3:
                return Power(form, t, 4);
            case 4:
                return Power(form, t, 5);
            case 5:
                // Powers of two never reach 0, so without this the in form would start near 0.001
                // and the out form stop as far short of 1.
                if (t == 0 || t == 1) return t;
                if (form == 0) return std::pow(2.0f, 10 * t - 10);
                if (form == 1) return 1 - std::pow(2.0f, -10 * t);
                return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
            case 6:
                if (form == 0) return 1 - std::sqrt(1 - t * t);
                if (form == 1) return std::sqrt(1 - (t - 1) * (t - 1));
                return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                                : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
            case 7:
                if (t == 0 || t == 1) return t;
                if (form == 0)
                    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
                if (form == 1)
                    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
                return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) *
                                    std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) /
                                      2
                                : std::pow(2.0f, -20 * t + 10) *
                                          std::sin((20 * t - 11.125f) * kElasticInOutPeriod) / 2 +
                                      1;
            case 8:
                if (form == 0) return (kBack + 1) * t * t * t - kBack * t * t;
                // Overshoots before it settles: about 1.1 near t = 0.58.
                if (form == 1) return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
                return t < 0.5f
                           ? std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                           : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) /
                                 2;
            default:
                if (form == 0) return 1 - BounceOut(1 - t);
                if (form == 1) return BounceOut(t);
                return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
        }
    }
    if (curve >= 32 && curve <= 35) return Flash(curve - 32, t);
    // Numbers outside the table, negative ones included, end up linear here too.
    return t;
}

}  // namespace Tavrin::UI
