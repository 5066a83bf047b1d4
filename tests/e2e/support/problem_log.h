#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace test {

/// The warnings and errors that a terminal would show, from any thread, for as long as it lives.
class ProblemLog {
public:
    ProblemLog();
    ~ProblemLog();
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;

    /// Only while the game is not running.
    const std::vector<std::string>& problems() const { return lines_; }

private:
    void Write(engine::LogLevel level, std::string_view line);

    std::vector<std::string> lines_;
    engine::Log::Sink previous_;
};

}  // namespace test
