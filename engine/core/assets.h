#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Content that is missing or malformed. The message names the file and the place in it.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Packaged files by resource path: `Assets::Read("config/t_role", ".txt")`. Any thread may read.
class Assets {
public:
    /// The file's place on disk. A path that would leave the asset folders finds nothing.
    static std::optional<std::string> Locate(std::string_view path, std::string_view extension);
    static std::optional<std::string> Read(std::string_view path, std::string_view extension);
    /// The resource paths at or below `folder`, sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension);

    /// The folders searched, in order. At first: the generated and the authored content beside the program,
    /// or the one folder of an installed program's content.
    static std::vector<std::string> roots();
    static void SetRoots(std::vector<std::string> roots);
};

}  // namespace engine
