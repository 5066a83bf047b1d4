#pragma once

#include <functional>
#include <string>

namespace Tavrin::Files {

/// What the file store asks of the disk under its data folder: a file opened for writing or a folder made, or
/// bytes written.
enum class DiskAccess { Open, Write };

/// Why the disk refuses an access, as an error number, or 0 where it allows it. A real disk refuses by itself
/// when it is full or read-only; this stands in for one that would, where a machine cannot make such a disk.
inline std::function<int(DiskAccess)> DiskRefusal;

/// Fails as the system does for a refused access, when the stand-in refuses it.
void EnsureDiskAllows(DiskAccess access, const std::string& path);

}  // namespace Tavrin::Files
