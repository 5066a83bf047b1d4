#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace app {

/// Copies the whole log to "glimmock.log" in a folder for as long as it lives; the terminal shows only
/// problems. The files before it are kept as "glimmock.log.1" (the latest) to "glimmock.log.4", so the log
/// of a run that crashed outlives a few more launches. A line that cannot be written (a full disk) is lost
/// alone: each later line tries again, and the first that gets in is led by a line that tells how many were
/// lost.
class LogFile {
public:
    explicit LogFile(const std::string& folder);
    LogFile(const LogFile&) = delete;
    ~LogFile();

    const std::string& path() const { return path_; }

    /// The current file and the older ones.
    static constexpr int kFilesKept = 5;

private:
    void StartNewFile();
    std::string OlderFile(int age) const { return path_ + '.' + std::to_string(age); }
    void Write(engine::LogLevel level, std::string_view line);
    /// Whether all of `entry` went into the file.
    bool Append(std::string_view entry);

    std::string path_;
    int file_ = -1;
    size_t written_ = 0;
    size_t lost_ = 0;
    /// A write that failed part way left a line without its end.
    bool cut_ = false;
    engine::Log::Sink terminal_;
};

}  // namespace app
