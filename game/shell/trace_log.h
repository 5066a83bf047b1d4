#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace game {

/// The game's running trace. "{0}", "{1}"... in the content stand for the values; other braces stay as they
/// are. It reaches the log file only: report what a player should see through engine::Log.
class D {
public:
    /// `color` is "#rrggbb".
    template <class... Values>
    static void Log(std::string_view content, std::string_view color, const Values&... objs) {
        engine::Log::Info("<color={}>{}</color>", color, Fill(content, {fmt::to_string(objs)...}));
    }

    template <class... Values>
    static void LogError(std::string_view content, const Values&... objs) {
        engine::Log::Write(engine::LogLevel::kRoutineError, Fill(content, {fmt::to_string(objs)...}));
    }

private:
    static std::string Fill(std::string_view content, std::initializer_list<std::string> values);
};

}  // namespace game
