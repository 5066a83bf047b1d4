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

}  // namespace game
