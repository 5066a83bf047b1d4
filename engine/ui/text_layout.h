#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/markup.h"

namespace engine::ui {

/// The height of a line, and the side of an emoticon, as a multiple of the font size.
inline constexpr float kLineHeight = 1.2f;

struct TextFormat {
    float font_size = 30;
    float wrap_width = 0;    ///< 0 never wraps.
    float line_spacing = 0;  ///< Extra units between lines.
    float alignment = 0;     ///< 0 left, 0.5 centred, 1 right.
};

struct PlacedSymbol {
    Symbol symbol;
    Vec2 position;  ///< Its left edge and the middle of its line, from the text's top left corner; y is up.
    float advance = 0;
};

struct TextLayout {
    std::vector<PlacedSymbol> symbols;  ///< All but the line breaks.
    Vec2 size{0, 0};
    float font_size = 0;
    int lines = 0;
    bool splits_a_word = false;
};

/// Breaks lines at blanks and around full-width characters, and inside a word only when it cannot fit. In
/// wrapped text the blanks that end a row take no width, so that no row is wider than the wrap or off its
/// alignment for them; text that never wraps counts them, as a blank typed at its end takes room.
TextLayout LayOutText(std::span<const Symbol> symbols, const TextFormat& format);

/// Wraps to `box` at the largest whole font size, up to the format's, at which the text fits it.
TextLayout FitText(std::span<const Symbol> symbols, TextFormat format, Vec2 box);

/// Keeps to one line, at the largest whole font size, up to the format's, at which it fits `box`: for a name,
/// which reads better small than broken. Where it would take letters smaller than `smallest`, it ends in an
/// ellipsis at that size instead.
TextLayout FitLine(std::span<const Symbol> symbols, TextFormat format, Vec2 box, float smallest = 0);

/// Wraps to `box` at the format's font size, inside words where it must, and ends the text in an ellipsis
/// where the rest would not fit.
TextLayout CutText(std::span<const Symbol> symbols, TextFormat format, Vec2 box);

}  // namespace engine::ui
