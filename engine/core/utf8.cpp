/*
 * Converts between UTF-8 and characters, putting kReplacementCharacter in place of bad input
 * instead of failing. DecodeUtf8 and Utf16Length both step with NextCharacter, so they agree on
 * where characters begin.
 */
#include "engine/core/utf8.h"

#include <bit>

namespace engine {
namespace {

/// The smallest character that needs this many continuation bytes.
constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};

bool IsCharacter(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

}  // namespace

// `offset` must lie inside the text. After a malformed sequence it has moved by one byte only, so
// callers' loops still end and the following bytes are read afresh.
char32_t NextCharacter(std::string_view text, std::size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset++]);
    if (lead < 0x80) return lead;
    // The leading one bits count the bytes: 0xE2 has three, so two more follow. A stray
    // continuation byte has one, which gives 0 and is refused.
    const std::size_t extra = std::countl_one(lead) - 1;
    if (extra < 1 || extra > 3 || offset + extra > text.size()) return kReplacementCharacter;
    char32_t code = lead & (0x3F >> extra);
    for (const char byte : text.substr(offset, extra)) {
        if ((byte & 0xC0) != 0x80) return kReplacementCharacter;
        code = code << 6 | (byte & 0x3F);
    }
    // Refuses overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that one extra byte requires.
    if (code < kSmallest[extra] || !IsCharacter(code)) return kReplacementCharacter;
    offset += extra;
    return code;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    for (std::size_t offset = 0; offset < text.size();) decoded += NextCharacter(text, offset);
    return decoded;
}

std::string EncodeUtf8(std::u32string_view text) {
    constexpr unsigned char kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    std::string encoded;
    for (char32_t code : text) {
        if (!IsCharacter(code)) code = kReplacementCharacter;
        // 0x20AC reaches two of the three thresholds, so its lead is 0xE0 | 2 = 0xE2 and two bytes
        // follow.
        int extra = (code >= kSmallest[1]) + (code >= kSmallest[2]) + (code >= kSmallest[3]);
        encoded += static_cast<char>(kLeadMarks[extra] | code >> 6 * extra);
        while (extra-- > 0) encoded += static_cast<char>(0x80 | (code >> 6 * extra & 0x3F));
    }
    return encoded;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t offset = 0; offset < text.size();) length += Utf16Units(NextCharacter(text, offset));
    return length;
}

}  // namespace engine
