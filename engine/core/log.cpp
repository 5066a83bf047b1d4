/*
 * Passes log lines to one replaceable sink, holding one mutex for both writing and swapping.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

void PrintProblems(LogLevel level, std::string_view line) {
    if (level == LogLevel::kWarning || level == LogLevel::kError) fmt::print(stderr, "{}\n", line);
}

// Recursive, so that a sink may itself write to the log without deadlocking its thread.
std::recursive_mutex mutex;
Log::Sink current_sink = PrintProblems;

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    const std::lock_guard lock(mutex);
    if (current_sink) current_sink(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
    const std::lock_guard lock(mutex);
    return std::exchange(current_sink, std::move(sink));
}

}  // namespace engine
