#pragma once

#include <fmt/core.h>

#include <functional>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel {
    kInfo,
    kWarning,
    kError,
    kRoutineError,  ///< Filed as an error but part of normal running, so the terminal is spared it.
};

/// The program's log. Any thread may write to it.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::kInfo, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::kWarning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::kError, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view line);

    /// Redirects the log and returns the sink it replaces. Lines reach a sink one at a time.
    /// The first sink prints warnings and errors on standard error.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
