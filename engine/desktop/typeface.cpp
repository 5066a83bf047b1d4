#include "engine/desktop/typeface.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::desktop {
namespace {

/// In order of preference; fontconfig substitutes for any that is not installed. The last one draws
/// the emoji and symbols that players type in names and chat, in outline like every other glyph.
constexpr const char* kFontPatterns[] = {"Quicksand:bold", "WenQuanYi Micro Hei:lang=zh-cn",
                                         "DejaVu Sans:bold", "Symbola"};
/// Glyphs are measured this large, so that rounding to pixels does not show.
constexpr int kMeasuringSize = 512;
/// Added all round every glyph, in font sizes: the boldest cut is still too light for a toy-like look.
constexpr float kExtraWeight = 0.014f;

template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* resource) { Release(resource); })>;

struct FontFile {
    std::string path;
    int index = 0;
};

FontFile FindFont(FcConfig* config, const char* description) {
    const Owned<FcPattern, FcPatternDestroy> wanted(
        FcNameParse(reinterpret_cast<const FcChar8*>(description)));
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const Owned<FcPattern, FcPatternDestroy> found(FcFontMatch(config, wanted.get(), &result));
    FcChar8* path = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &path) != FcResultMatch) {
        throw std::runtime_error(
            "No font is installed; install fonts-quicksand, fonts-wqy-microhei and fonts-symbola.");
    }
    FontFile file{reinterpret_cast<const char*>(path)};
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &file.index);
    return file;
}

/// The inked part of a rendered line whose pen starts at `pen_x` on the baseline `baseline_y`.
GlyphShape Crop(const SDL_Surface& line, int pen_x, int baseline_y) {
    const auto alpha = [&line](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(line.pixels) + y * line.pitch;
        return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
    };
    int first = 0;
    int end = line.h;
    const auto blank = [&](int y) {
        int x = 0;
        while (x < line.w && alpha(x, y) == 0) ++x;
        return x == line.w;
    };
    while (first < end && blank(first)) ++first;
    while (first < end && blank(end - 1)) --end;

    GlyphShape shape{line.w, end - first, -pen_x, baseline_y - first, {}};
    shape.coverage.reserve(shape.width * shape.height);
    for (int y = first; y < end; ++y) {
        for (int x = 0; x < line.w; ++x) shape.coverage.push_back(alpha(x, y));
    }
    return shape;
}

/// Coverages side by side, as many as one step of the stamping below handles at once, and the same number
/// of sums that may pass below 0 or above 255.
using Lane = uint8_t __attribute__((vector_size(16)));
using Sums = int16_t __attribute__((vector_size(32)));
constexpr int kLaneWidth = sizeof(Lane);

}  // namespace

GlyphShape Grow(const GlyphShape& shape, float radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    const int side = 2 * reach + 1;
    // Each row of the disc is padded to whole lanes with a depth that no coverage lifts above 0, which leaves
    // what those lanes pass over as it was.
    const int lanes = (side + kLaneWidth - 1) / kLaneWidth;
    const int stride = lanes * kLaneWidth;
    // Sums beyond either end come out the same as these, which keep them within 16 bits.
    constexpr int kBelowAny = -256;
    constexpr int kAboveAll = 255;
    std::vector<Sums> disc(static_cast<size_t>(side) * lanes);
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x < stride - reach; ++x) {
            const int at = (y + reach) * stride + x + reach;
            const int depth = x <= reach ? static_cast<int>((radius - std::hypot(x, y)) * 255) : kBelowAny;
            disc[at / kLaneWidth][at % kLaneWidth] =
                static_cast<int16_t>(std::clamp(depth, kBelowAny, kAboveAll));
        }
    }
    GlyphShape grown{
        shape.width + 2 * reach, shape.height + 2 * reach, shape.left - reach, shape.top + reach, {}};
    const size_t size = static_cast<size_t>(grown.width) * grown.height;
    // The last row's lanes may reach past its end.
    grown.coverage.resize(size + stride);

    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const uint8_t* source = shape.coverage.data() + y * shape.width + x;
            if (*source == 0) continue;
            uint8_t* corner = grown.coverage.data() + y * grown.width + x;
            const bool inside = x > 0 && y > 0 && x + 1 < shape.width && y + 1 < shape.height &&
                                (source[-1] & source[1] & source[-shape.width] & source[shape.width]) == 255;
            if (inside) {
                corner[reach * grown.width + reach] = 255;
                continue;
            }
            const Sums coverage = Sums{} + *source;
            const Sums* row_disc = disc.data();
            for (int row = 0; row < side; ++row, corner += grown.width) {
                for (int lane = 0; lane < stride; lane += kLaneWidth, ++row_disc) {
                    Sums sums = *row_disc + coverage;
                    sums = sums < 0 ? 0 : sums;
                    sums = sums > 255 ? 255 : sums;
                    const Lane over = __builtin_convertvector(sums, Lane);
                    Lane under;
                    std::memcpy(&under, corner + lane, kLaneWidth);
                    under = under > over ? under : over;
                    std::memcpy(corner + lane, &under, kLaneWidth);
                }
            }
        }
    }
    grown.coverage.resize(size);
    return grown;
}

/// One font file, open twice because changing its size empties the library's glyph cache.
class Typeface::Face {
public:
    explicit Face(const FontFile& file) : measuring_(Open(file)), drawing_(Open(file)) {}

    bool Has(char32_t code) const { return TTF_GlyphIsProvided32(measuring_.get(), code) != 0; }

    float Advance(char32_t code) const {
        int advance = 0;
        TTF_GlyphMetrics32(measuring_.get(), code, nullptr, nullptr, nullptr, nullptr, &advance);
        return static_cast<float>(advance) / kMeasuringSize;
    }

    float Kerning(char32_t left, char32_t right) const {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(measuring_.get(), left, right)) /
               kMeasuringSize;
    }

    GlyphShape Rasterize(char32_t code, int pixel_size) {
        TTF_Font* font = drawing_.get();
        if (std::exchange(drawing_size_, pixel_size) != pixel_size) TTF_SetFontSize(font, pixel_size);
        const Owned<SDL_Surface, SDL_FreeSurface> line(
            TTF_RenderGlyph32_Blended(font, code, {255, 255, 255, 255}));
        if (!line) return {};  // A character of no width.
        // The line is enlarged for ink that reaches left of the pen or above the ascent.
        int ink_left = 0;
        int ink_top = 0;
        TTF_GlyphMetrics32(font, code, &ink_left, nullptr, nullptr, &ink_top, nullptr);
        return Crop(*line, std::max(0, -ink_left), std::max(TTF_FontAscent(font), ink_top));
    }

private:
    using Handle = std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>;

    static Handle Open(const FontFile& file) {
        Handle font(TTF_OpenFontIndex(file.path.c_str(), kMeasuringSize, file.index), TTF_CloseFont);
        if (!font) throw std::runtime_error("Cannot open the font " + file.path + ": " + TTF_GetError());
        TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
        return font;
    }

    Handle measuring_;
    Handle drawing_;
    int drawing_size_ = kMeasuringSize;
};

Typeface::Library::Library() {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("Cannot start the font library: ") + TTF_GetError());
}

Typeface::Library::~Library() { TTF_Quit(); }

Typeface::Typeface() {
    const Owned<FcConfig, FcConfigDestroy> config(FcInitLoadConfigAndFonts());
    for (const char* pattern : kFontPatterns)
        faces_.push_back(std::make_unique<Face>(FindFont(config.get(), pattern)));
    SetCurrent(this);
}

Typeface::~Typeface() { SetCurrent(nullptr); }

float Typeface::Advance(char32_t code) { return Lookup(code).advance; }

float Typeface::Kerning(char32_t left, char32_t right) {
    const auto [entry, is_new] = kernings_.try_emplace(uint64_t{left} << 32 | right, 0.0f);
    if (is_new && Lookup(left).face == Lookup(right).face)
        entry->second = Lookup(left).face->Kerning(left, right);
    return entry->second;
}

GlyphShape Typeface::Rasterize(char32_t code, int pixel_size, float outline) {
    return Grow(Lookup(code).face->Rasterize(code, pixel_size),
                outline + kExtraWeight * static_cast<float>(pixel_size));
}

const Typeface::Character& Typeface::Lookup(char32_t code) {
    const auto [entry, is_new] = characters_.try_emplace(code);
    if (is_new) {
        const auto provider =
            std::ranges::find_if(faces_, [code](const auto& face) { return face->Has(code); });
        Face* face = provider != faces_.end() ? provider->get() : faces_.back().get();
        entry->second = {face, face->Advance(code) + kExtraWeight};
    }
    return entry->second;
}

}  // namespace engine::desktop
