#include "app/log_file.h"

#include <fmt/chrono.h>

#include <array>
#include <ctime>
#include <filesystem>

namespace app {
namespace {

/// Battles log every operation, so a long evening would otherwise fill the disk.
constexpr size_t kLargestFile = 16 << 20;
constexpr std::array kLevelNames = {"info", "warning", "error", "error"};

}  // namespace

LogFile::LogFile(const std::string& folder) : path_(folder + "glimmock.log") {
    StartNewFile();
    if (!file_) engine::Log::Warning("cannot write the log to {}", path_);
    terminal_ = engine::Log::SetSink(std::bind_front(&LogFile::Write, this));
}

LogFile::~LogFile() { engine::Log::SetSink(std::move(terminal_)); }

void LogFile::StartNewFile() {
    std::error_code no_earlier_file;
    for (int age = kFilesKept - 1; age > 1; --age) {
        std::filesystem::rename(OlderFile(age - 1), OlderFile(age), no_earlier_file);
    }
    std::filesystem::rename(path_, OlderFile(1), no_earlier_file);
    file_ = std::ofstream(path_);
    written_ = 0;
}

void LogFile::Write(engine::LogLevel level, std::string_view line) {
    const std::string entry = fmt::format("{:%F %T} {}: {}\n", fmt::localtime(std::time(nullptr)),
                                          kLevelNames[static_cast<size_t>(level)], line);
    if (written_ > kLargestFile) StartNewFile();
    // Flushed at once: the lines that matter most are the last before a crash.
    file_ << entry << std::flush;
    written_ += entry.size();
    terminal_(level, line);
}

}  // namespace app
