#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine::ui {

struct SpriteArt;

/// "[#12]" shows the sprite "12" of this atlas.
inline constexpr std::string_view kEmoticonAtlas = "emoticon";

/// One character of a text, or one inline picture.
struct Symbol {
    char32_t code = 0;
    std::optional<Color> color;  ///< Set inside a colour code.
    const SpriteArt* emoticon = nullptr;

    bool blank() const { return !emoticon && code <= U' '; }
};

/// Reads "[RRGGBB]", "[RRGGBBAA]", "[-]" and "[#id]". Codes need not balance; any other bracket is text.
std::vector<Symbol> ParseMarkup(std::string_view text);

/// Takes every character as it stands.
std::vector<Symbol> ParsePlain(std::string_view text);

}  // namespace engine::ui
