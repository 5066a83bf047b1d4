/*
 * Checks and shortens text for search and chat, and tells whether a mail is still open. Text is
 * UTF-8, but its limits count UTF-16 units.
 */
#include "game/data/rules/social.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "game/net/proto/records/mail.pb.h"

namespace game::rules {
namespace {

constexpr std::size_t kShortestSearch = 4;

bool IsSearchable(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'@' ||
           c == U'_' || (c >= 0x4E00 && c <= 0x9FA5);
}

}  // namespace

SearchProblem CheckSearchText(std::string_view text) {
    if (text.empty()) return SearchProblem::kEmpty;
    // Four ideographs take 12 bytes but only 4 units, and so just reach the minimum.
    const std::size_t length = engine::Utf16Length(text);
    if (length < kShortestSearch || length > kLongestSearch) return SearchProblem::kLength;
    const std::u32string characters = engine::DecodeUtf8(text);
    return std::ranges::all_of(characters, IsSearchable) ? SearchProblem::kNone : SearchProblem::kCharacters;
}

bool IsSendableLine(std::string_view text, std::size_t longest) {
    return !text.empty() && text.find('\n') == std::string_view::npos && engine::Utf16Length(text) <= longest;
}

std::string_view Shortened(std::string_view text, std::size_t length) {
    std::size_t kept = 0;
    std::size_t units = 0;
    // `kept` follows `end` only after a character has fitted, so the break leaves it before the
    // one that did not. With a limit of 3, "ab" and a two-unit emoji come to 4, and "ab" is
    // returned.
    for (std::size_t end = 0; end < text.size(); kept = end) {
        units += engine::Utf16Units(engine::NextCharacter(text, end));
        if (units > length) break;
    }
    return text.substr(0, kept);
}

bool HasAttachments(const kez::post_t& mail) { return mail.type_size() > 0; }

bool IsMailOpen(const kez::post_t& mail) {
    return HasAttachments(mail) ? mail.is_pick() == 0 : mail.is_read() == 0;
}

}  // namespace game::rules
