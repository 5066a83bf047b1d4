#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

namespace game {

/// The number that a unit's guid spells, as it travels on the wire; 0 for an empty text.
inline std::uint64_t GuidNumber(std::string_view guid) {
    std::uint64_t number = 0;
    std::from_chars(guid.data(), guid.data() + guid.size(), number);
    return number;
}

/// Whether the text is the decimal text of its number: no sign, no leading zero, nothing else.
inline bool IsNumberText(std::string_view guid) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(guid.data(), guid.data() + guid.size(), number);
    return error == std::errc() && end == guid.data() + guid.size() &&
           (guid.size() == 1 || guid.front() != '0');
}

}  // namespace game
