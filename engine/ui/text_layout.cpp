#include "engine/ui/text_layout.h"

#include <algorithm>
#include <optional>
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

/// Whether a text wrapped to a box is no taller than it; one line may use the room above and below its
/// letters.
bool FitsHeight(const TextLayout& layout, float height) {
    return (layout.lines == 1 ? layout.font_size : layout.size.y) <= height;
}

/// Punctuation that stays on the line of the character before it.
constexpr std::u32string_view kNeverFirst = U"，。、！？：；）》」』,.!?:;)";

bool NeverFirst(const Symbol& symbol) { return kNeverFirst.find(symbol.code) != kNeverFirst.npos; }

bool CanBreakBetween(const Symbol& left, const Symbol& right) {
    if (right.blank() || NeverFirst(right)) return false;
    return left.blank() || left.emoticon || right.emoticon || IsFullWidth(left.code) ||
           IsFullWidth(right.code);
}

/// Inside a word that must be split: where a name such as "SnowyOwl" starts its next part.
bool StartsAPartOfAWord(const Symbol& left, const Symbol& right) {
    return left.code >= U'a' && left.code <= U'z' && right.code >= U'A' && right.code <= U'Z';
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
    Line at_last_part;
    float pen = 0;
    float inked = 0;
    // A row of wrapped text is as wide as its letters wherever it ends, as where it wraps.
    const auto ended = [&] { return format.wrap_width > 0 ? inked : pen; };
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i].code == U'\n') return {symbols.first(i), ended(), i + 1};
        if (inked > 0 && CanBreakBetween(symbols[i - 1], symbols[i])) {
            at_last_break = {symbols.first(i), inked, i};
        } else if (i > 0 && StartsAPartOfAWord(symbols[i - 1], symbols[i])) {
            at_last_part = {symbols.first(i), inked, i, true};
        }
        pen += Step(symbols, i) * format.font_size;
        if (symbols[i].blank()) continue;
        if (format.wrap_width > 0 && pen > format.wrap_width + kWidthTolerance && inked > 0) {
            if (at_last_break.consumed > 0) return at_last_break;
            return at_last_part.consumed > 0 ? at_last_part : Line{symbols.first(i), inked, i, true};
        }
        inked = pen;
    }
    return {symbols, ended(), symbols.size()};
}

/// Whether the text up to its next line break is a single full-width character, with the number that it
/// counts (as in "1秒" or "1 秒") and its punctuation.
bool IsLoneCharacter(std::span<const Symbol> rest) {
    const auto skip = [&](auto&& skipped) {
        while (!rest.empty() && skipped(rest[0])) rest = rest.subspan(1);
    };
    const size_t before = rest.size();
    skip([](const Symbol& symbol) { return symbol.code >= U'0' && symbol.code <= U'9'; });
    if (rest.size() < before) skip([](const Symbol& symbol) { return symbol.blank(); });
    if (rest.empty() || rest[0].blank() || !IsFullWidth(rest[0].code)) return false;
    for (const Symbol& symbol : rest.subspan(1)) {
        if (symbol.code == U'\n') return true;
        if (!NeverFirst(symbol)) return false;
    }
    return true;
}

/// Ends `line` a character early where the next one would otherwise hold one character alone, which reads
/// as a stray in Chinese text.
Line KeepCompany(std::span<const Symbol> symbols, Line line, const TextFormat& format) {
    constexpr size_t kShortestToShorten = 4;
    const size_t end = line.symbols.size();
    const bool broke_between_characters = line.consumed == end && end < symbols.size();
    if (!broke_between_characters || end < kShortestToShorten || !IsLoneCharacter(symbols.subspan(end)))
        return line;
    // The character that moves down, not the blank after it.
    size_t shorter = end - 1;
    while (shorter > 0 && symbols[shorter].blank()) --shorter;
    if (shorter == 0 || !CanBreakBetween(symbols[shorter - 1], symbols[shorter])) return line;
    float width = 0;
    for (size_t i = 0; i < shorter; ++i) width += Step(symbols.first(shorter), i) * format.font_size;
    return {symbols.first(shorter), width, shorter, line.splits_a_word};
}

/// Whether the text up to its next line break is one word of letters, with its punctuation, and how wide.
std::optional<float> LoneWordWidth(std::span<const Symbol> rest, const TextFormat& format) {
    size_t length = 0;
    while (length < rest.size() && rest[length].code != U'\n') {
        const Symbol& symbol = rest[length];
        if (symbol.blank() || symbol.emoticon || IsFullWidth(symbol.code)) return std::nullopt;
        ++length;
    }
    if (length == 0) return std::nullopt;
    float width = 0;
    for (size_t i = 0; i < length; ++i) width += Step(rest.first(length), i) * format.font_size;
    return width;
}

/// Ends `line` a word early where the next one would otherwise hold one word alone, as in "Try / again?",
/// so long as that word and the one before it fit together and this line keeps two words.
Line KeepWordCompany(std::span<const Symbol> symbols, Line line, const TextFormat& format) {
    const size_t end = line.symbols.size();
    const bool broke_at_a_blank = line.consumed == end && end < symbols.size() && symbols[end - 1].blank();
    if (!broke_at_a_blank) return line;
    const std::optional<float> lone = LoneWordWidth(symbols.subspan(end), format);
    if (!lone) return line;
    size_t shorter = end;
    while (shorter > 0 && symbols[shorter - 1].blank()) --shorter;
    size_t start = shorter;
    while (start > 0 && !symbols[start - 1].blank()) --start;
    size_t kept = start;
    while (kept > 0 && symbols[kept - 1].blank()) --kept;
    const std::span<const Symbol> staying = symbols.first(kept);
    if (std::ranges::none_of(staying, [](const Symbol& symbol) { return symbol.blank(); })) return line;
    const std::span<const Symbol> moving = symbols.subspan(start, end - start);
    float moved = 0;
    for (size_t i = 0; i < moving.size(); ++i) moved += Step(moving, i) * format.font_size;
    if (moved + *lone > format.wrap_width + kWidthTolerance) return line;
    float width = 0;
    for (size_t i = 0; i < kept; ++i) width += Step(staying, i) * format.font_size;
    return {symbols.first(start), width, start, line.splits_a_word};
}

}  // namespace

TextLayout LayOutText(std::span<const Symbol> symbols, const TextFormat& format) {
    TextLayout layout{.font_size = format.font_size};
    std::vector<Line> lines;
    do {
        const Line& line = lines.emplace_back(
            KeepWordCompany(symbols, KeepCompany(symbols, TakeLine(symbols, format), format), format));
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
        const bool fits = FitsHeight(layout, box.y);
        const bool tidy = !layout.splits_a_word || format.font_size <= whole_words_above;
        if ((fits && tidy) || format.font_size <= kSmallestFontSize) return layout;
    }
}

TextLayout FitLine(std::span<const Symbol> symbols, TextFormat format, Vec2 box, float smallest) {
    format.wrap_width = 0;
    smallest = std::max(smallest, kSmallestFontSize);
    for (;; format.font_size -= 1) {
        TextLayout layout = LayOutText(symbols, format);
        if (layout.size.x <= box.x + kWidthTolerance && FitsHeight(layout, box.y)) return layout;
        if (format.font_size <= smallest) return CutText(symbols, format, {box.x, format.font_size});
    }
}

TextLayout CutText(std::span<const Symbol> symbols, TextFormat format, Vec2 box) {
    format.wrap_width = box.x;
    TextLayout whole = LayOutText(symbols, format);
    if (FitsHeight(whole, box.y)) return whole;
    // The longest start that fits with the ellipsis after it. Cutting between symbols never splits a
    // character or a colour code, and the ellipsis takes the colour of the letter before it.
    const auto cut = [&](size_t kept) {
        while (kept > 0 && symbols[kept - 1].blank()) --kept;
        std::vector<Symbol> shown(symbols.begin(), symbols.begin() + static_cast<std::ptrdiff_t>(kept));
        shown.push_back({U'\u2026', kept > 0 ? symbols[kept - 1].color : std::nullopt});
        return LayOutText(shown, format);
    };
    size_t fits = 0;
    size_t fails = symbols.size();
    while (fails - fits > 1) {
        const size_t middle = fits + (fails - fits) / 2;
        (FitsHeight(cut(middle), box.y) ? fits : fails) = middle;
    }
    return cut(fits);
}

}  // namespace engine::ui
