#pragma once

#include <string_view>
#include <vector>

namespace engine {

/// The pieces between the separators, empty ones included: "a,,b" gives "a", "" and "b"; "" gives one "".
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(separator, begin);
        pieces.push_back(text.substr(begin, end - begin));
        if (end == std::string_view::npos) return pieces;
        begin = end + 1;
    }
}

}  // namespace engine
