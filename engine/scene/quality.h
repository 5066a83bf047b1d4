#pragma once

#include "engine/core/math.h"

namespace engine {

/// The player's choice between speed and sharpness, from 0 to kBest.
class Quality {
public:
    static constexpr int kBest = 2;

    static int level() { return level_; }
    static void SetLevel(int level) { level_ = Clamp(level, 0, kBest); }

private:
    static inline int level_ = kBest;
};

}  // namespace engine
