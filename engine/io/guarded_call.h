#pragma once

#include <exception>
#include <utility>

#include "engine/core/log.h"

namespace engine::io {

/// Calls a handler, if there is one. Its exception is logged, so that the socket or timer that called it goes
/// on.
template <class Handler, class... Args>
void GuardedCall(const Handler& handler, Args&&... args) {
    try {
        if (handler) handler(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        Log::Error("A network handler failed: {}", error.what());
    }
}

}  // namespace engine::io
