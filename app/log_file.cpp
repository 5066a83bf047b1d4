#include "app/log_file.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <filesystem>

namespace app {
namespace {

/// Battles log every operation, so a long evening would otherwise fill the disk.
constexpr size_t kLargestFile = 16 << 20;
constexpr std::array kLevelNames = {"info", "warning", "error", "error"};

std::string Entry(const char* level, std::string_view line) {
    return fmt::format("{:%F %T} {}: {}\n", fmt::localtime(std::time(nullptr)), level, line);
}

}  // namespace

LogFile::LogFile(const std::string& folder) : path_(folder + "glimmock.log") {
    StartNewFile();
    if (file_ < 0) engine::Log::Warning("cannot write the log to {}", path_);
    terminal_ = engine::Log::SetSink(std::bind_front(&LogFile::Write, this));
}

LogFile::~LogFile() {
    engine::Log::SetSink(std::move(terminal_));
    if (file_ >= 0) ::close(file_);
}

void LogFile::StartNewFile() {
    if (file_ >= 0) ::close(file_);
    std::error_code no_earlier_file;
    for (int age = kFilesKept - 1; age > 1; --age) {
        std::filesystem::rename(OlderFile(age - 1), OlderFile(age), no_earlier_file);
    }
    std::filesystem::rename(path_, OlderFile(1), no_earlier_file);
    file_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    written_ = 0;
    cut_ = false;
}

void LogFile::Write(engine::LogLevel level, std::string_view line) {
    if (written_ > kLargestFile) StartNewFile();
    if (lost_ > 0) {
        const std::string note = fmt::format("{} {} lost, as the log could not be written", lost_,
                                             lost_ == 1 ? "line was" : "lines were");
        if (Append((cut_ ? "\n" : "") + Entry("warning", note))) lost_ = 0;
    }
    // Nothing is written after a gap that its note does not lead.
    if (lost_ > 0 || !Append(Entry(kLevelNames[static_cast<size_t>(level)], line))) ++lost_;
    terminal_(level, line);
}

bool LogFile::Append(std::string_view entry) {
    // A file that could not be opened is tried again with each line; one that is open stays open.
    if (file_ < 0) file_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (file_ < 0) return false;
    // One write for each line, at once: the lines that matter most are the last before a crash.
    const ssize_t put = ::write(file_, entry.data(), entry.size());
    if (put > 0) written_ += static_cast<size_t>(put);
    if (put == static_cast<ssize_t>(entry.size())) {
        cut_ = false;
        return true;
    }
    if (put > 0) cut_ = true;
    return false;
}

}  // namespace app
