#pragma once

#include <functional>
#include <string>

namespace Tavrin::Files {

/// What the file store asks of the disk under its data folder: a file opened for writing or a folder made,
/// bytes written, or what was written made to reach the disk itself.
enum class DiskAccess { Open, Write, Sync };

/// Why the disk refuses an access, as an error number, or 0 where it allows it. A real disk refuses by itself
/// when it is full or read-only; this stands in for one that would, where a machine cannot make such a disk.
inline std::function<int(DiskAccess)> DiskRefusal;

/// Fails as the system does for a refused access, when the stand-in refuses it.
void EnsureDiskAllows(DiskAccess access, const std::string& path);

/// Returns once what was written to the open file `fd` is on the disk itself, not only in the system's cache,
/// so that it outlives a power cut; fails as the system does.
void SyncToDisk(int fd, const std::string& path);
/// The same for the folder `path`: the files made and renamed in it keep their names on the disk.
void SyncFolder(const std::string& path);

}  // namespace Tavrin::Files
