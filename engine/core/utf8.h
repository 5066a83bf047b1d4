#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Reads the character at `offset` and moves past it. A malformed byte reads as kReplacementCharacter.
char32_t NextCharacter(std::string_view text, std::size_t& offset);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

/// The length that peers count: characters beyond the basic plane count twice.
std::size_t Utf16Length(std::string_view text);
/// What one character adds to that length.
constexpr std::size_t Utf16Units(char32_t character) { return character > 0xFFFF ? 2 : 1; }

}  // namespace engine
