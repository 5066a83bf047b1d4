#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Data;
}

namespace swing {

using engine::Clamp;
using engine::Clamp01;
using engine::CloneMap;
using engine::Data;
using engine::Euler;
using engine::EulerAngles;
using engine::Nlerp;
using engine::Normalized;
using engine::Object;
using engine::Quat;
using engine::Ref;
using engine::SquaredLength;
using engine::Vec3;

/// Throughout the solver the zero vector also stands for "none".
inline bool IsZero(const Vec3& v) { return engine::NearlyEqual(v, {}); }

/// The point at `distance` from `origin` in the direction of `target`.
inline Vec3 Toward(const Vec3& origin, const Vec3& target, float distance) {
    return origin + Normalized(target - origin) * distance;
}

/// Sets `fpsTime` to this frame's length in fixed steps. While time stands still it keeps its value.
void MeasureFrame(float& fpsTime);

/// The turn, as Euler angles in `frame`, that swings the direction from `od` to `td` onto that from `od` to
/// `md`.
Vec3 PosRotSet(const Vec3& od, const Vec3& md, const Vec3& td, const Object& frame);

/// Bounds on how far a bone may turn from its rest rotation, per Euler axis.
struct AngleLimits {
    bool FixX = false;
    bool FixY = false;
    bool FixZ = false;
    Vec3 MaxRange;
    Vec3 MiniRange;

    void LoadLimits(const Data& data);
    Quat fixingSet(const Quat& rotation, const Quat& rest) const;
};

}  // namespace swing
