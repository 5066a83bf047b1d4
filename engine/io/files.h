#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

/// The whole file. Throws IoError.
std::string ReadFile(const std::string& path);

/// The whole file, when it holds no more than `most` bytes: a larger one is refused with an IoError that says
/// so, and is read no further than that, whatever size the file claims or grows to. Only a regular file (or a
/// link to one) is read: a pipe, a device or a folder is refused before any of it is read, as a pipe would
/// hold the caller until something wrote to it and a device such as /dev/zero would be read up to the bound.
std::string ReadFile(const std::string& path, std::size_t most);

/// Moves a damaged file out of the way to "<path>.damaged", where one set aside earlier moves on to the first
/// free "<path>.damaged.<n>", so that each stays for its owner to look at. The name it now has, or nothing
/// when it could not be moved.
std::optional<std::string> SetAside(const std::string& path);

/// Puts on the disk what the file or folder at `path` holds, so that a power cut keeps it: for a folder, the
/// names that it holds. Throws IoError.
void SyncToDisk(const std::string& path);

/// Keeps a folder for this process while it lives: another process, or another hold in this one, is refused
/// it, so that two copies of a program never write each other's files at once. The hold ends with the process
/// however it ends. A file system that keeps no such holds is used unheld, with a warning.
class FolderHold {
public:
    /// Throws IoError when the folder is held already, or cannot be opened.
    explicit FolderHold(const std::string& folder);
    ~FolderHold();
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

private:
    int fd_ = -1;
};

/// Creates or replaces the file and its folders. A crash leaves the old or the new content, never a mixture;
/// the temporary file that a crashed write leaves beside it goes at a later run's first write into its
/// folder, while one that a write under way holds, in this program or another, is left alone. Throws IoError.
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace engine::io
