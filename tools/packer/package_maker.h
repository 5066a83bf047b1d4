#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace packer {

/// Makes the launcher's packages from a description (docs/launcher.md): each package a ZIP of content files
/// under their "Assets/..." paths, and each module's package list beside them. Throws a sentence that names
/// the package at fault when the description is malformed, a file is missing, a dependency is unknown or
/// circular, or a package is too large.
/// Gives the files read, for the build to know when to make them again.
std::vector<std::filesystem::path> MakePackages(const std::filesystem::path& description,
                                                const std::filesystem::path& content,
                                                const std::filesystem::path& out);

/// The list file of a module, as the launcher names it.
std::string ListName(const std::string& module);

}  // namespace packer
