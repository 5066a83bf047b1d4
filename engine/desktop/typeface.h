#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/font.h"

namespace engine::desktop {

/// How much of each pixel a glyph covers. Row 0 is the top.
struct GlyphShape {
    int width = 0;
    int height = 0;
    int left = 0;  ///< From the pen to the first column.
    int top = 0;   ///< From the baseline up to the top edge.
    std::vector<uint8_t> coverage;
};

/// The shape with a disc of `radius` pixels stamped on every pixel of its edge, a smaller one on a partly
/// covered pixel: the glyph made bolder, or its outline.
GlyphShape Grow(const GlyphShape& shape, float radius);

/// The game's rounded bold typeface, backed by other installed fonts for the characters that it lacks.
/// It is the interface's current font for as long as it lives, and needs no window.
class Typeface : public ui::Font {
public:
    /// Throws when no font at all is installed.
    Typeface();
    Typeface(const Typeface&) = delete;
    ~Typeface() override;

    float Advance(char32_t code) override;
    float Kerning(char32_t left, char32_t right) override;

    /// The glyph at `pixel_size`, grown all round by `outline` pixels.
    GlyphShape Rasterize(char32_t code, int pixel_size, float outline);

private:
    class Face;
    struct Library {
        Library();
        ~Library();
    };
    struct Character {
        Face* face;
        float advance;
    };

    const Character& Lookup(char32_t code);

    Library library_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<char32_t, Character> characters_;
    std::unordered_map<uint64_t, float> kernings_;
};

}  // namespace engine::desktop
