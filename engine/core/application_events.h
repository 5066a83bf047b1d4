#pragma once

#include "engine/core/event.h"

namespace engine {

/// What the platform tells the program about itself.
struct ApplicationEvents {
    /// The program is about to end.
    static inline Event<> on_quit;
    /// The window gained (true) or lost the focus.
    static inline Event<bool> on_focus;
};

}  // namespace engine
