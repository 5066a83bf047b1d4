#include "engine/io/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/io/io_error.h"

namespace engine::io {
namespace {

using File = std::unique_ptr<std::FILE, decltype([](std::FILE* file) { std::fclose(file); })>;

[[noreturn]] void Fail(const char* action, const std::string& path, int error) {
    throw IoError(std::string("cannot ") + action + " " + path + ": " + std::strerror(error));
}

bool WriteDurably(const std::string& path, std::string_view bytes) {
    const File file(std::fopen(path.c_str(), "wbe"));
    if (!file) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, file.get()) != 1) return false;
    return std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
}

std::string ReadWhole(std::FILE* file, const std::string& path, std::size_t most) {
    std::string bytes;
    std::array<char, 16 * 1024> block;
    while (const std::size_t count = std::fread(block.data(), 1, block.size(), file)) {
        if (count > most - bytes.size()) {
            throw IoError(fmt::format("{} is larger than the {} bytes that it may hold", path, most));
        }
        bytes.append(block.data(), count);
    }
    if (std::ferror(file)) Fail("read", path, errno);
    return bytes;
}

}  // namespace

std::string ReadFile(const std::string& path) {
    const File file(std::fopen(path.c_str(), "rbe"));
    if (!file) Fail("read", path, errno);
    return ReadWhole(file.get(), path, std::string().max_size());
}

std::string ReadFile(const std::string& path, std::size_t most) {
    // Opened without waiting, so that a pipe with no writer is refused below instead of holding the caller.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) Fail("read", path, errno);
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        Fail("read", path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw IoError("cannot read " + path + ": it is not a regular file");
    }
    const File file(fdopen(descriptor, "rb"));
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        Fail("read", path, error);
    }
    return ReadWhole(file.get(), path, most);
}

std::optional<std::string> SetAside(const std::string& path) {
    const std::string aside = path + ".damaged";
    std::error_code error;
    if (std::filesystem::exists(aside, error)) {
        for (int earlier = 1;; ++earlier) {
            const std::string kept = aside + "." + std::to_string(earlier);
            if (std::filesystem::exists(kept, error)) continue;
            std::filesystem::rename(aside, kept, error);
            break;
        }
    }
    std::filesystem::rename(path, aside, error);
    return error ? std::nullopt : std::optional(aside);
}

void SyncToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("sync", path, errno);
    const bool synced = ::fsync(fd) == 0;
    const int cause = errno;
    ::close(fd);
    if (!synced) Fail("sync", path, cause);
}

FolderHold::FolderHold(const std::string& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) Fail("open", folder, errno);
    int held = 0;
    while ((held = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (held == 0) return;
    const int cause = errno;
    if (cause != EWOULDBLOCK) {
        Log::Warning("{} is used with no hold against other copies of the program: {}", folder,
                     std::strerror(cause));
        return;
    }
    ::close(fd_);
    throw IoError(fmt::format("the folder \"{}\" is in use by another copy of the program", folder));
}

FolderHold::~FolderHold() { ::close(fd_); }

void WriteFile(const std::string& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path(), error);
    if (error) Fail("write", path, error.value());

    // Each write its own, so that writes of one file from two threads at once never share one.
    static std::atomic<std::uint64_t> writes = 0;
    const std::string temporary = fmt::format("{}.{}.{}.tmp", path, getpid(), writes++);
    if (!WriteDurably(temporary, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        std::remove(temporary.c_str());
        Fail("write", path, cause);
    }
}

}  // namespace engine::io
