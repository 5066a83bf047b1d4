/*
 * Shows a text, or the translation of a key, through one cached layout. Changes to the text, font
 * size or box drop layout_ and call Restyle, and layout() builds it again when next asked. Sizes,
 * caret positions and painting all read that layout, so they agree with one another. Load stores a
 * key without translating it; OnCreate does that, and SetTranslator repeats it for existing
 * labels.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/atlas.h"
#include "engine/ui/fields.h"
#include "engine/ui/painter.h"

namespace engine::ui {
namespace {

constexpr int kLargestFontSize = 1080;
/// In font sizes.
constexpr float kUsualEffectSize = 0.09f;
/// An outline hangs this much of its thickness lower, like the lip of a button.
constexpr float kOutlineDrop = 0.35f;

Label::Translator& CurrentTranslator() {
    static Label::Translator translator;
    return translator;
}

void PaintEmoticon(Painter& painter, const PlacedSymbol& placed, Vec2 position, float alpha) {
    const SpriteArt& art = *placed.symbol.emoticon;
    // The position is the symbol's left end at mid-line, so the centre of the square lies half an
    // advance to its right.
    const Patch patch =
        StretchedPatch(Rect::Around(position + Vec2(placed.advance / 2, 0), Vec2(placed.advance)));
    painter.PaintSprite(art, placed.advance / art.size.y, {&patch, 1}, Color().WithAlpha(alpha));
}

}  // namespace

void Label::SetTranslator(Translator translator) {
    CurrentTranslator() = std::move(translator);
    // Without a world there are no labels to revisit; those made later use the translator from
    // OnCreate.
    if (!World::Exists()) return;
    for (const Ref<Label>& label : World::Current().FindComponents<Label>(Search::kAll)) label->Translate();
}

void Label::SetText(std::string text) {
    // Cleared even if the text turns out to be the same, or the next change of translator would
    // overwrite a text that was set directly.
    key_.clear();
    if (text == text_) return;
    text_ = std::move(text);
    layout_.reset();
    Restyle();
}

void Label::SetKey(std::string key) {
    // This must come first, as SetText clears key_. It also leaves the label blank when the new
    // key is empty, since Translate then does nothing.
    SetText("");
    key_ = std::move(key);
    Translate();
}

void Label::Translate() {
    if (key_.empty()) return;
    text_ = CurrentTranslator() ? CurrentTranslator()(key_) : key_;
    layout_.reset();
    Restyle();
}

void Label::SetMarkup(bool markup) {
    if (std::exchange(markup_, markup) == markup) return;
    layout_.reset();
    Restyle();
}

void Label::SetFontSize(int font_size) {
    font_size_ = std::clamp(font_size, 1, kLargestFontSize);
    layout_.reset();
    Restyle();
}

void Label::SetOverflow(Overflow overflow) {
    // Stores the size that shows now, which must happen before the mode changes because size()
    // depends on it. A label that fitted its text at 120 by 30 thus becomes a box of 120 by 30.
    Widget::SetSize(size());
    overflow_ = overflow;
    layout_.reset();
    Restyle();
}

void Label::SetMaxWidth(float max_width) {
    overflow_ = Overflow::kResize;
    max_width_ = max_width;
    layout_.reset();
    Restyle();
}

Vec2 Label::size() const {
    switch (overflow_) {
        case Overflow::kResize:
            // Here the stored size is not used at all, so SetSize has no visible effect on the box
            // until the mode changes.
            return printed_size();
        case Overflow::kWrap:
            return {Widget::size().x, printed_size().y};
        case Overflow::kShrink:
        case Overflow::kShrinkToLine:
        case Overflow::kCut:
            break;
    }
    return Widget::size();
}

void Label::SetSize(Vec2 size) {
    Widget::SetSize(size);
    layout_.reset();
    Restyle();
}

float Label::MeasureWidth(std::string_view text) const {
    return LayOutText(Parse(text), {.font_size = static_cast<float>(font_size_)}).size.x;
}

// The index counts laid-out symbols, not bytes of the text. With 3 symbols, an index of 3 or more
// gives the right end of the last one.
Vec2 Label::CaretPosition(size_t index) const {
    const std::vector<PlacedSymbol>& symbols = layout().symbols;
    if (symbols.empty()) return TopLeftOfText() - Vec2(0, printed_size().y / 2);
    if (index < symbols.size()) return TopLeftOfText() + symbols[index].position;
    return TopLeftOfText() + symbols.back().position + Vec2(symbols.back().advance, 0);
}

std::vector<Symbol> Label::Parse(std::string_view text) const {
    return markup_ ? ParseMarkup(text) : ParsePlain(text);
}

const TextLayout& Label::layout() const {
    // Without an alignment of its own the label takes it from the pivot, which no setter here
    // watches, so the cached layout is checked against it on each call.
    if (layout_ && layout_alignment_ == alignment()) return *layout_;
    layout_alignment_ = alignment();
    // The stored size is used, not size(), which in some modes asks for the layout and would
    // recurse without end.
    const float wrap_width = overflow_ == Overflow::kResize ? max_width_ : Widget::size().x;
    const TextFormat format{static_cast<float>(font_size_), wrap_width, line_spacing_, layout_alignment_};
    const std::vector<Symbol> symbols = Parse(text_);
    switch (overflow_) {
        case Overflow::kShrink:
            layout_ = FitText(symbols, format, Widget::size());
            break;
        case Overflow::kShrinkToLine:
            layout_ = FitLine(symbols, format, Widget::size(), static_cast<float>(smallest_font_size_));
            break;
        case Overflow::kCut:
            layout_ = CutText(symbols, format, Widget::size());
            break;
        case Overflow::kResize:
        case Overflow::kWrap:
            layout_ = LayOutText(symbols, format);
    }
    return *layout_;
}

Vec2 Label::TopLeftOfText() const {
    const Rect box = area();
    const Vec2 spare = box.size() - printed_size();
    // The vertical axis points up, so the text starts at the top and moves down by its share of
    // the spare height. In a box of 200 by 60, text of 120 by 40 with alignment 0.5 and a pivot
    // height of 0.5 starts 40 in and 10 down. Text larger than its box has negative spare room and
    // sticks out in the same proportions.
    return {box.min.x + spare.x * alignment(), box.max.y - spare.y * (1 - PivotOffset(pivot()).y)};
}

std::uint64_t Label::look() const {
    // Its styles may be set from outside.
    if (gradient != styles_.gradient || effect != styles_.effect || effect_color != styles_.effect_color) {
        // The copy is renewed so that one change restyles once, and Restyle runs before the return
        // so that the caller gets the look that includes it.
        styles_ = {gradient, effect, effect_color};
        Restyle();
    }
    return Widget::look();
}

void Label::Paint(Painter& painter, float opacity) const {
    // Painted first so that it lies beneath the letters.
    if (effect != Effect::kNone) PaintEffect(painter, opacity);
    const Vec2 origin = TopLeftOfText();
    const float alpha = color().a * opacity;
    const Color top = gradient.enabled ? gradient.top : Color();
    const Color bottom = gradient.enabled ? gradient.bottom : Color();
    for (const PlacedSymbol& placed : layout().symbols) {
        if (placed.symbol.emoticon) {
            PaintEmoticon(painter, placed, origin + placed.position, alpha);
        } else if (!placed.symbol.blank()) {
            // `alpha` already holds the label's own alpha, so WithAlpha(1) keeps it from counting
            // twice. Letters with a colour of their own still fade with the label.
            const Color ink = Faded(placed.symbol.color.value_or(color().WithAlpha(1)), alpha);
            // layout_ can be dereferenced here because the call that began this loop has filled
            // it.
            painter.PaintGlyph({placed.symbol.code, layout_->font_size}, origin + placed.position, ink * top,
                               ink * bottom);
        }
    }
}

void Label::PaintEffect(Painter& painter, float opacity) const {
    const float font_size = layout().font_size;
    // The usual size follows the printed font size, so it shrinks with the text, while a loaded
    // one stays fixed. At size 30 it is 2.7: a shadow drops by 2.7, an outline by 0.945.
    const float reach = effect_size_.value_or(font_size * kUsualEffectSize);
    const bool outline = effect == Effect::kOutline;
    const Vec2 origin = TopLeftOfText() - Vec2(0, outline ? reach * kOutlineDrop : reach);
    for (const PlacedSymbol& placed : layout().symbols) {
        if (placed.symbol.emoticon || placed.symbol.blank()) continue;
        // Squared, or the dark shape would show through the letters as they fade.
        const float alpha = opacity * color().a * placed.symbol.color.value_or(Color()).a;
        const Color ink = Faded(effect_color, alpha * alpha);
        painter.PaintGlyph({placed.symbol.code, font_size, outline ? reach : 0}, origin + placed.position,
                           ink, ink);
    }
}

void Label::Load(const Data& data) {
    Widget::Load(data);
    data.Read("text", text_);
    data.Read("key", key_);
    if (!key_.empty()) data.Refer("text", key_);
    data.Read("markup", markup_);
    // Goes through the setter for its clamp, so a size of 0 becomes 1.
    SetFontSize(data["font_size"].Or(font_size_));
    data.Read("line_spacing", line_spacing_);
    data.Read("smallest_font_size", smallest_font_size_);
    data.Read("align", alignment_, {{"left", 0.0f}, {"center", 0.5f}, {"right", 1.0f}});

    data.Read("max_width", max_width_);
    // The order sets the precedence: a size implies shrinking, a named overflow replaces that, and
    // a width below overrides both with wrapping.
    if (data["size"]) overflow_ = Overflow::kShrink;
    data.Read("overflow", overflow_,
              {{"shrink", Overflow::kShrink},
               {"shrink_to_line", Overflow::kShrinkToLine},
               {"cut", Overflow::kCut}});
    if (const Data width = data["width"]) {
        overflow_ = Overflow::kWrap;
        // The height may be 0 because size() reports the height of the text in this mode.
        SetSize({width.As<float>(), 0});
    }

    if (const Data colors = data["gradient"])
        gradient = {true, colors.At(0).As<Color>(), colors.At(1).As<Color>()};
    data.Read("effect", effect,
              {{"none", Effect::kNone}, {"shadow", Effect::kShadow}, {"outline", Effect::kOutline}});
    data.Read("effect_color", effect_color);
    ReadOptional(data, "effect_size", effect_size_);
}

}  // namespace engine::ui
