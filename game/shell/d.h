#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace game {

/// The game's running trace. "{0}", "{1}"... in the content stand for the values; other braces stay as they
/// are. It reaches the log file only: report what a player should see through engine::Log.
class D {
public:
    /// `color` is "#rrggbb".
    template <class... Values>
    static void Log(std::string_view content, std::string_view color, const Values&... objs) {
        Write(fmt::format("<color={}>{}</color>", color, Fill(content, {fmt::to_string(objs)...})), false);
    }

    template <class... Values>
    static void LogError(std::string_view content, const Values&... objs) {
        Write(Fill(content, {fmt::to_string(objs)...}), true);
    }

    /// For log sinks: the line being written on this thread belongs to the trace.
    static bool IsWriting();

private:
    static std::string Fill(std::string_view content, std::initializer_list<std::string> values);
    static void Write(const std::string& line, bool as_error);
};

}  // namespace game
