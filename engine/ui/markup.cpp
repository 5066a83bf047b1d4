/*
 * Eats a text from the front into a flat list of symbols: at each step a bracket code is consumed
 * whole, or else one character is taken. Open colours sit on a stack, and a character copies the
 * top one.
 */
#include "engine/ui/markup.h"

#include "engine/core/utf8.h"
#include "engine/ui/atlas.h"

namespace engine::ui {
namespace {

constexpr size_t kLongestCode = 12;

const SpriteArt* ParseEmoticon(std::string_view code) {
    // Only digits: players write these, and the number becomes part of a file name.
    if (!code.starts_with('#') || code.find_first_not_of("0123456789", 1) != code.npos) return nullptr;
    return Atlas::Find(kEmoticonAtlas, code.substr(1));
}

/// What stands between the brackets that `text` starts with; empty when it starts with none.
std::string_view LeadingCode(std::string_view text) {
    if (!text.starts_with('[')) return {};
    // The closing bracket must be among the first 12 characters, brackets included. In "[#12]" it
    // is at 4, which leaves the 3 characters between.
    const size_t close = text.substr(0, kLongestCode).find(']');
    return close == text.npos ? std::string_view() : text.substr(1, close - 1);
}

char32_t TakeCharacter(std::string_view& text) {
    size_t length = 0;
    const char32_t code = NextCharacter(text, length);
    text.remove_prefix(length);
    return code;
}

}  // namespace

std::vector<Symbol> ParseMarkup(std::string_view text) {
    std::vector<Symbol> symbols;
    std::vector<Color> colors;
    while (!text.empty()) {
        const std::string_view code = LeadingCode(text);
        if (code == "-") {
            if (!colors.empty()) colors.pop_back();
        } else if (const auto color = Color::FromHex(code)) {
            colors.push_back(*color);
        } else if (const SpriteArt* emoticon = ParseEmoticon(code)) {
            symbols.push_back({.emoticon = emoticon});
        } else {
            // A bracket with no known code lands here too: its "[" becomes a character and the
            // rest is read afresh. TakeCharacter has already moved `text` on, so the removal below
            // must be skipped.
            symbols.push_back({.code = TakeCharacter(text)});
            if (!colors.empty()) symbols.back().color = colors.back();
            continue;
        }
        text.remove_prefix(code.size() + 2);
    }
    return symbols;
}

std::vector<Symbol> ParsePlain(std::string_view text) {
    std::vector<Symbol> symbols;
    while (!text.empty()) symbols.push_back({.code = TakeCharacter(text)});
    return symbols;
}

}  // namespace engine::ui
