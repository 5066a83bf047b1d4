#pragma once

#include "engine/core/time.h"

namespace Tavrin {

/// The seconds since the launch, as the host's timers, caches and file stores keep them.
inline float RealNow() { return static_cast<float>(engine::Time::real_now()); }

}  // namespace Tavrin
