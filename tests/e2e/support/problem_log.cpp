/*
 * Takes the place of the engine's log sink while it lives, keeps warnings and errors, and passes
 * each line on to the sink it replaced.
 */
#include "tests/e2e/support/problem_log.h"

#include <functional>

namespace test {

ProblemLog::ProblemLog() : previous_(engine::Log::SetSink(std::bind_front(&ProblemLog::Write, this))) {}

ProblemLog::~ProblemLog() { engine::Log::SetSink(std::move(previous_)); }

void ProblemLog::Write(engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::kWarning || level == engine::LogLevel::kError) lines_.emplace_back(line);
    if (previous_) previous_(level, line);
}

}  // namespace test
