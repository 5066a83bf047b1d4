#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace app {

/// Copies the whole log to "glimmock.log" in a folder for as long as it lives; the terminal shows only
/// problems. The file before it is kept as "glimmock.log.old".
class LogFile {
public:
    explicit LogFile(const std::string& folder);
    LogFile(const LogFile&) = delete;
    ~LogFile();

    const std::string& path() const { return path_; }

private:
    void StartNewFile();
    void Write(engine::LogLevel level, std::string_view line);

    std::string path_;
    std::ofstream file_;
    size_t written_ = 0;
    engine::Log::Sink terminal_;
};

}  // namespace app
