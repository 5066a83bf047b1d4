#include "engine/io/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/io_error.h"

namespace engine::io {
namespace {

namespace fs = std::filesystem;

using File = std::unique_ptr<std::FILE, decltype([](std::FILE* file) { std::fclose(file); })>;

[[noreturn]] void Fail(const char* action, const std::string& path, int error) {
    throw IoError(std::string("cannot ") + action + " " + path + ": " + std::strerror(error));
}

/// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool Lock(int fd, int how) {
    int locked = 0;
    while ((locked = ::flock(fd, how)) != 0 && errno == EINTR) {
    }
    return locked == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// A write's temporary file is "<file>.<process>.<write>.tmp" (before each write had its own,
/// "<file>.<process>.tmp").
bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view kEnd = ".tmp";
    if (!name.ends_with(kEnd)) return false;
    name.remove_suffix(kEnd.size());
    for (int numbers = 0; numbers < 2; ++numbers) {
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || !AllDigits(name.substr(dot + 1))) return numbers > 0;
        name = name.substr(0, dot);
    }
    return true;
}

/// Removes what writes into `folder` that crashed left behind. A write holds its temporary file from its
/// making to its rename, so one that nobody holds is no write's any longer; one held, by another thread or
/// another program, is left alone.
void RemoveLeftovers(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& path = entry->path();
        if (!IsTemporaryName(path.filename().string())) continue;
        const Descriptor left(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat opened {};
        struct stat named {};
        // Checked again once held: the write may have renamed it into place in the meantime.
        if (left.get() < 0 || !Lock(left.get(), LOCK_EX | LOCK_NB) || fstat(left.get(), &opened) != 0 ||
            !S_ISREG(opened.st_mode) || lstat(path.c_str(), &named) != 0 || !SameFile(opened, named))
            continue;
        ::unlink(path.c_str());
    }
}

/// The same, once a run for each folder: what a crash left is there from an earlier run, as a folder that
/// this program writes is its own while it runs. Once, so that writing many files into one folder, as an
/// archive unpacks, reads the folder once and not once for every file.
void RemoveLeftoversOnce(const fs::path& folder) {
    static std::mutex mutex;
    static std::set<std::string> cleared;
    {
        const std::lock_guard lock(mutex);
        if (!cleared.insert(folder.string()).second) return;
    }
    RemoveLeftovers(folder);
}

/// Makes a temporary file of its own for a write of `path`, held until it is closed. Throws IoError.
std::pair<Descriptor, std::string> MakeTemporary(const std::string& path) {
    // Each write its own, so that writes of one file from two threads at once never share one.
    static std::atomic<std::uint64_t> writes = 0;
    for (;;) {
        std::string temporary = fmt::format("{}.{}.{}.tmp", path, getpid(), writes++);
        Descriptor made(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (made.get() < 0 && errno == EEXIST) continue;  // Left by an earlier process of the same id.
        if (made.get() < 0) Fail("write", path, errno);
        if (!Lock(made.get(), LOCK_EX | LOCK_NB)) {
            // Held already: another write took it for a leftover in the moment before this one held it.
            if (errno == EWOULDBLOCK) continue;
            // Where nothing can be held, nothing is taken for a leftover either.
            return {std::move(made), std::move(temporary)};
        }
        struct stat status {};
        if (fstat(made.get(), &status) == 0 && status.st_nlink == 0) continue;  // Taken for one, and removed.
        return {std::move(made), std::move(temporary)};
    }
}

bool WriteDurably(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0;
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
    const fs::path target = fs::absolute(path, error);
    if (!error) fs::create_directories(target.parent_path(), error);
    if (error) Fail("write", path, error.value());
    // First, so that what a crash left takes no room that this write needs.
    RemoveLeftoversOnce(target.parent_path());

    const auto [file, temporary] = MakeTemporary(path);
    if (!WriteDurably(file.get(), bytes) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        std::remove(temporary.c_str());
        Fail("write", path, cause);
    }
}

}  // namespace engine::io
