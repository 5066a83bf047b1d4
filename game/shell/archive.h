#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine.h"

/// Packing folders into ZIP archives and back. Failures throw.
namespace game::utils {

using ArchiveProgress = std::function<void(const std::string& name, float fraction)>;

/// Appends the folder's files, then those of its sub-folders, less names ending in ".meta" or "ver.txt".
void GetFiles(const std::string& folder, std::vector<std::string>& list);

void CompressDir(const std::string& folder, const std::string& archive, const ArchiveProgress& progress,
                 const std::function<void()>& finish);

/// Unpacks one entry a frame.
engine::Routine DecompressDir(std::string archive, std::string folder, ArchiveProgress progress,
                              std::function<void()> finish);

}  // namespace game::utils
