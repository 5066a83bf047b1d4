#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` with every occurrence of `from` (not empty) replaced, left to right and without overlaps.
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace engine
