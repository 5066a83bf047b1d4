#pragma once

namespace engine::ui {

/// Glyph widths as fractions of the font size, so that layout does not depend on the window.
/// This class estimates them, which serves runs with no display; the desktop layer installs the real ones.
class Font {
public:
    virtual ~Font() = default;

    virtual float Advance(char32_t code);
    /// What to add to the pen between two glyphs.
    virtual float Kerning(char32_t /*left*/, char32_t /*right*/) { return 0; }

    static Font& Current();
    /// `font` must outlive its use; null goes back to the estimates.
    static void SetCurrent(Font* font);
};

/// True for the square East Asian characters, between which a line may break.
bool IsFullWidth(char32_t code);

}  // namespace engine::ui
