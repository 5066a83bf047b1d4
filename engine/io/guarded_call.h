#pragma once

#include <utility>

#include "engine/core/guard.h"

namespace engine::io {

/// Calls a handler, if there is one. Its exception is logged and counted as the frame loop's are, so that the
/// socket or timer that called it goes on and tests still see it.
template <class Handler, class... Args>
void GuardedCall(const Handler& handler, Args&&... args) {
    try {
        if (handler) handler(std::forward<Args>(args)...);
    } catch (...) {
        ReportException("a network handler");
    }
}

}  // namespace engine::io
