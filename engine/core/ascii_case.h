#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

/// Only A to Z change, whatever the process's locale: every other byte, a UTF-8 sequence's included, is kept.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) { return AsciiLower(c); });
    return text;
}

/// Equal but for the case of A to Z, as header names and file names are compared.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace engine
