#include "engine/ui/text_layout.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/font.h"

namespace engine::ui {
namespace {

constexpr float kSmallestFontSize = 8;
constexpr float kWidthTolerance = 0.01f;

struct Line {
    std::span<const Symbol> symbols;
    float width = 0;
    size_t consumed = 0;  ///< Also counts the blanks or the line break that ended the line.
    bool splits_a_word = false;
};

bool CanBreakBetween(const Symbol& left, const Symbol& right) {
    constexpr std::u32string_view kNeverFirst = U"，。、！？：；）》」』,.!?:;)";
    if (right.blank() || kNeverFirst.find(right.code) != kNeverFirst.npos) return false;
    return left.blank() || left.emoticon || right.emoticon || IsFullWidth(left.code) ||
           IsFullWidth(right.code);
}

/// How far symbol `i` moves the pen, in font sizes.
float Step(std::span<const Symbol> symbols, size_t i) {
    if (symbols[i].emoticon) return kLineHeight;
    const char32_t code = symbols[i].code == U'\t' ? U' ' : symbols[i].code;
    if (code < U' ') return 0;
    Font& font = Font::Current();
    return font.Advance(code) + (i + 1 < symbols.size() ? font.Kerning(code, symbols[i + 1].code) : 0);
}

Line TakeLine(std::span<const Symbol> symbols, const TextFormat& format) {
    Line at_last_break;
    float pen = 0;
    float inked = 0;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i].code == U'\n') return {symbols.first(i), pen, i + 1};
        if (inked > 0 && CanBreakBetween(symbols[i - 1], symbols[i]))
            at_last_break = {symbols.first(i), inked, i};
        pen += Step(symbols, i) * format.font_size;
        if (symbols[i].blank()) continue;
        if (format.wrap_width > 0 && pen > format.wrap_width + kWidthTolerance && inked > 0) {
            return at_last_break.consumed > 0 ? at_last_break : Line{symbols.first(i), inked, i, true};
        }
        inked = pen;
    }
    return {symbols, pen, symbols.size()};
}

}  // namespace

TextLayout LayOutText(std::span<const Symbol> symbols, const TextFormat& format) {
    TextLayout layout{.font_size = format.font_size};
    std::vector<Line> lines;
    do {
        const Line& line = lines.emplace_back(TakeLine(symbols, format));
        symbols = symbols.subspan(line.consumed);
        layout.size.x = std::max(layout.size.x, line.width);
        layout.splits_a_word |= line.splits_a_word;
    } while (!symbols.empty());

    const float height = format.font_size * kLineHeight;
    float top = 0;
    for (const Line& line : lines) {
        Vec2 pen{(layout.size.x - line.width) * format.alignment, top - height / 2};
        for (size_t i = 0; i < line.symbols.size(); ++i) {
            const float advance = Step(line.symbols, i) * format.font_size;
            layout.symbols.push_back({line.symbols[i], pen, advance});
            pen.x += advance;
        }
        top -= height + format.line_spacing;
    }
    layout.size.y = -top - format.line_spacing;
    layout.lines = static_cast<int>(lines.size());
    return layout;
}

TextLayout FitText(std::span<const Symbol> symbols, TextFormat format, Vec2 box) {
    format.wrap_width = box.x;
    // A word is split only when keeping it whole would cost more than half the font size.
    const float whole_words_above = format.font_size / 2;
    for (;; format.font_size -= 1) {
        TextLayout layout = LayOutText(symbols, format);
        // One line may use the room above and below its letters.
        const bool fits = (layout.lines == 1 ? format.font_size : layout.size.y) <= box.y;
        const bool tidy = !layout.splits_a_word || format.font_size <= whole_words_above;
        if ((fits && tidy) || format.font_size <= kSmallestFontSize) return layout;
    }
}

}  // namespace engine::ui
