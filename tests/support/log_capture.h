/*
 * Puts a sink of its own in place of the log's, gathers each line with a newline after it, and
 * puts the former sink back at the end. A mutex lets other threads log while a test reads a copy
 * of the text.
 */
#pragma once

#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace test {

/// Collects the log, at every level, while it lives.
class LogCapture {
public:
    LogCapture()
        : previous_(engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
              const std::lock_guard lock(mutex_);
              text_.append(line).push_back('\n');
          })) {}
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }

    std::string text() const {
        const std::lock_guard lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
    // Declared last because its initialiser installs the sink, which may be called at once and
    // needs mutex_ and text_ to exist by then.
    engine::Log::Sink previous_;
};

}  // namespace test
