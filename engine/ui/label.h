#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/text_layout.h"
#include "engine/ui/widget.h"

namespace engine::ui {

/// Shows text with colour codes and emoticons (markup.h). Its size is current after every change.
class Label : public Widget {
public:
    static constexpr std::string_view kTypeName = "Label";

    enum class Overflow {
        kResize,        ///< The box fits the text, which wraps only at max_width.
        kWrap,          ///< The box keeps its width and grows downwards.
        kShrink,        ///< The box keeps its size, and the text wraps and shrinks to fit.
        kShrinkToLine,  ///< The box keeps its size; one line shrinks to smallest_font_size, then is cut.
        kCut,           ///< The box and the font keep their sizes; what does not fit ends in an ellipsis.
    };
    enum class Effect { kNone, kShadow, kOutline };

    using Translator = std::function<std::string(const std::string& key)>;
    /// Says how text keys become text, and translates the existing labels anew. With none, a key shows as it
    /// is.
    static void SetTranslator(Translator translator);

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetKey(std::string key);
    /// When off, codes in brackets are shown as they stand.
    void SetMarkup(bool markup);

    int font_size() const { return font_size_; }
    void SetFontSize(int font_size);

    Overflow overflow() const { return overflow_; }
    void SetOverflow(Overflow overflow);
    /// Makes the box fit the text, wrapped at this width; 0 or less never wraps.
    void SetMaxWidth(float max_width);
    Vec2 size() const override;
    void SetSize(Vec2 size) override;

    /// The size of the text itself, as it is laid out.
    Vec2 printed_size() const { return layout().size; }
    /// The font size that the text is printed at, less than font_size() where it shrank to fit its box.
    float printed_font_size() const { return layout().font_size; }
    /// How wide any text would be at this label's font size, unwrapped.
    float MeasureWidth(std::string_view text) const;
    /// The gap before the character at `index`, at the middle of its line, in the object's space.
    Vec2 CaretPosition(size_t index) const;

    /// Multiplies the colour of each letter, from its top to its bottom.
    struct Gradient {
        bool enabled = false;
        Color top;
        Color bottom;

        bool operator==(const Gradient&) const = default;
    } gradient;

    Effect effect = Effect::kNone;
    Color effect_color = Color::Rgb(0x16294A);

    void Paint(Painter& painter, float opacity) const override;
    std::uint64_t look() const override;
    void Load(const Data& data) override;

private:
    void OnCreate() override { Translate(); }
    void Translate();
    std::vector<Symbol> Parse(std::string_view text) const;
    const TextLayout& layout() const;
    /// The fraction of the spare width that goes to the left of the text.
    float alignment() const { return alignment_.value_or(PivotOffset(pivot()).x); }
    Vec2 TopLeftOfText() const;
    void PaintEffect(Painter& painter, float opacity) const;

    std::string text_;
    std::string key_;
    bool markup_ = true;
    int font_size_ = 30;
    Overflow overflow_ = Overflow::kResize;
    float max_width_ = 0;
    float line_spacing_ = 0;
    int smallest_font_size_ = 0;
    std::optional<float> alignment_;
    std::optional<float> effect_size_;

    mutable std::optional<TextLayout> layout_;
    /// The styles as they were when the look last moved on.
    mutable struct {
        Gradient gradient;
        Effect effect = Effect::kNone;
        Color effect_color;
    } styles_{gradient, effect, effect_color};
    mutable float layout_alignment_ = 0;
};

}  // namespace engine::ui
