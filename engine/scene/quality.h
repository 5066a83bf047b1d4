#pragma once

#include "engine/core/launch_resets.h"
#include "engine/core/math.h"

namespace engine {

/// The player's choice between speed and richness, from 0 to kBest.
class Quality {
public:
    static constexpr int kBest = 2;

    static int level() { return level_; }
    static void SetLevel(int level) { level_ = Clamp(level, 0, kBest); }
    /// The share of their particles that effects emit.
    static float particle_share() { return kParticleShares[level_]; }

private:
    static constexpr float kParticleShares[kBest + 1] = {0.4f, 0.7f, 1};
    static inline int level_ = kBest;
    static inline const bool kReset = engine::LaunchResets::Keep("Quality", level_);
};

}  // namespace engine
