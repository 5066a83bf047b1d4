#pragma once

#include <fmt/core.h>

#include <string>

#include "engine/core/log.h"

namespace localserver {

/// The log of what the server refuses or cuts off, which a flood would otherwise fill the disk with: twenty
/// lines at once, then one a second, each line after a gap saying first how many were left out. Any thread
/// may write to it.
class RefusalLog {
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(engine::LogLevel::kInfo, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(engine::LogLevel::kWarning, format, std::forward<Args>(args)...);
    }

    static constexpr int kBurst = 20;

private:
    template <class... Args>
    static void Write(engine::LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        // Lines left out are not even formatted.
        if (Admit()) engine::Log::Write(level, fmt::format(format, std::forward<Args>(args)...));
    }
    /// Whether a line may be written now; writes the count of those left out before it, when there were any.
    static bool Admit();
};

}  // namespace localserver
