#pragma once

#include <string>
#include <string_view>

namespace Tavrin {

/// What follows the last folder of a path or an address; a slash or a backslash ends a folder.
inline std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// The file name without its extension, the text from its last dot on.
inline std::string FileStemOf(std::string_view path) {
    std::string name = FileNameOf(path);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace Tavrin
