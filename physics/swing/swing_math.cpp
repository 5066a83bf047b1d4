/*
 * Finds the turn between two directions and limits a rotation to a range about its rest. The
 * limiting works axis by axis on Euler angles: fixingSet takes each signed difference from rest,
 * clamps those of the fixed axes and rebuilds the rotation.
 */
#include "physics/swing/swing_math.h"

#include <cmath>

#include "engine/core/data.h"
#include "engine/core/time.h"

namespace swing {
namespace {

/// Smaller parts of a turn are jitter.
constexpr float kLeastTurn = 0.001f;

// Brings a difference into -180 to 180, so that 350 becomes -10 and -190 becomes 170.
float SignedDelta(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

/// Past a pole the same rotation reads with its other two angles flipped by 180 and this one `mirrored`.
float LimitDelta(float delta, bool mirrored, float low, float high) {
    // Zero and half turns pass through even when the range leaves them out.
    if (delta == 0 || std::abs(delta) == 180) return delta;
    if (!mirrored) return Clamp(delta, low, high);
    const float half_turn = delta >= 0 ? 180 : -180;
    // With limits of -30 and 30, a mirrored 130 lies 50 from the half turn; that is cut to 30,
    // giving 150.
    return half_turn - Clamp(half_turn - delta, low, high);
}

}  // namespace

void MeasureFrame(float& fpsTime) {
    if (engine::Time::delta() != 0) fpsTime = engine::Time::delta() / engine::Time::kFixedStep;
}

Vec3 PosRotSet(const Vec3& od, const Vec3& md, const Vec3& td, const Object& frame) {
    const Vec3 from = Normalized(frame.DirectionToLocal(td - od));
    const Vec3 to = Normalized(frame.DirectionToLocal(md - od));
    if (IsZero(from) || IsZero(to)) return {};
    Quat turn = engine::FromToRotation(from, to);
    for (float* part : {&turn.x, &turn.y, &turn.z}) {
        // Each part holds the sine of half the angle, so about a single axis 0.001 is a turn of
        // some 0.11 degrees.
        if (std::abs(*part) < kLeastTurn) *part = 0;
    }
    return EulerAngles(turn);
}

void AngleLimits::LoadLimits(const Data& data) {
    data.Read("FixX", FixX);
    data.Read("FixY", FixY);
    data.Read("FixZ", FixZ);
    data.Read("MaxRange", MaxRange);
    data.Read("MiniRange", MiniRange);
}

Quat AngleLimits::fixingSet(const Quat& rotation, const Quat& rest) const {
    // Leaving early spares an unlimited bone the trip through Euler angles.
    if (!FixX && !FixY && !FixZ) return rotation;
    const Vec3 base = EulerAngles(rest);
    Vec3 angles = EulerAngles(rotation);
    Vec3 deltas;
    for (int axis = 0; axis < 3; ++axis)
        deltas[axis] = SignedDelta(std::fmod(angles[axis], 360.0f) - base[axis]);

    const bool fixed[] = {FixX, FixY, FixZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (!fixed[axis]) continue;
        const bool mirrored = deltas[(axis + 1) % 3] == 180 && deltas[(axis + 2) % 3] == 180;
        const float limited =
            base[axis] + LimitDelta(deltas[axis], mirrored, MiniRange[axis], MaxRange[axis]);
        // A limited angle of -10 is stored as 350, and one of 370 as 10.
        angles[axis] = std::fmod(limited < 0 ? limited + 360 : limited, 360.0f);
    }
    return Euler(angles);
}

}  // namespace swing
