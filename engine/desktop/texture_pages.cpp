#include "engine/desktop/texture_pages.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/image.h"

namespace engine::desktop {

Bitmap Premultiplied(int width, int height, const void* rgba, int pitch) {
    Bitmap bitmap = Bitmap::Blank(width, height);
    // SDL does this for one format only, but all that matters is that alpha is the last byte.
    SDL_PremultiplyAlpha(width, height, SDL_PIXELFORMAT_ARGB8888, rgba, pitch, SDL_PIXELFORMAT_ARGB8888,
                         bitmap.pixels.data(), width * 4);
    return bitmap;
}

namespace {

constexpr int kPageSide = 2048;
/// Pages after the first start this small and double: a battle's interface overflows its first page by a
/// picture or two, and a second full page would hold 16 MB for them.
constexpr int kFirstOverflowSide = 512;
/// And double no further than this: a page's last band of rows is mostly empty.
constexpr int kLargestOverflowSide = 1024;
/// Larger pictures would crowd the small ones onto further pages, and every change of page costs a call.
constexpr int kLargestSharedSide = 512;
/// A shared page grows by this share of its side at a time: each step copies the page once, and leaves up
/// to a step of rows unused.
constexpr int kGrowthSteps = 16;

/// Repeats the edge pixels all round, so that smoothing never blends in a neighbour on the page.
Bitmap WithGutter(const Bitmap& bitmap) {
    Bitmap padded{bitmap.width + 2, bitmap.height + 2, {}};
    padded.pixels.reserve(padded.width * padded.height);
    for (int y = -1; y <= bitmap.height; ++y) {
        const uint32_t* row = bitmap.pixels.data() + std::clamp(y, 0, bitmap.height - 1) * bitmap.width;
        padded.pixels.push_back(row[0]);
        padded.pixels.insert(padded.pixels.end(), row, row + bitmap.width);
        padded.pixels.push_back(row[bitmap.width - 1]);
    }
    return padded;
}

/// The pixels of the bitmap within `box`, whose rows count from the top as the bitmap's do.
Bitmap Cut(const Bitmap& bitmap, const PixelBox& box) {
    if (box == PixelBox{0, 0, bitmap.width, bitmap.height}) return bitmap;
    Bitmap cut{box.right - box.left, box.top - box.bottom, {}};
    cut.pixels.reserve(static_cast<size_t>(cut.width) * cut.height);
    for (int y = box.bottom; y < box.top; ++y) {
        const auto row = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
        cut.pixels.insert(cut.pixels.end(), row + box.left, row + box.right);
    }
    return cut;
}

/// Where a row of a bitmap has pixels that are not wholly clear: from `first` to before `end`.
struct Ink {
    int first;
    int end;
};

/// Each row's ink, top first; `end` is not past `first` in a clear row.
std::vector<Ink> RowInk(const Bitmap& bitmap) {
    std::vector<Ink> rows;
    rows.reserve(bitmap.height);
    const auto inked = [](uint32_t pixel) { return pixel != 0; };
    for (int y = 0; y < bitmap.height; ++y) {
        const uint32_t* row = &bitmap.pixels[static_cast<size_t>(y) * bitmap.width];
        const uint32_t* first = std::find_if(row, row + bitmap.width, inked);
        const uint32_t* end =
            std::find_if(std::reverse_iterator(row + bitmap.width), std::reverse_iterator(first), inked)
                .base();
        rows.push_back({static_cast<int>(first - row), static_cast<int>(end - row)});
    }
    return rows;
}

/// The box round the ink of rows `from` to before `to`, and one more all round where the bitmap has it;
/// empty where they are clear. Rows count from the top.
PixelBox AroundInk(const std::vector<Ink>& rows, int width, int from, int to) {
    PixelBox ink{width, static_cast<int>(rows.size()), 0, 0};
    for (int y = std::max(from, 0); y < std::min(to, static_cast<int>(rows.size())); ++y) {
        if (rows[y].end <= rows[y].first) continue;
        ink = {std::min(ink.left, rows[y].first), std::min(ink.bottom, y), std::max(ink.right, rows[y].end),
               y + 1};
    }
    if (ink.empty()) return {};
    return {std::max(ink.left - 1, 0), std::max(ink.bottom - 1, 0), std::min(ink.right + 1, width),
            std::min(ink.top + 1, static_cast<int>(rows.size()))};
}

/// A kept part lower than this stays whole: each band is one more quad to draw.
constexpr int kLeastBandedHeight = 32;
constexpr int kLeastBandHeight = 16;
constexpr int kMostBands = 8;
/// Bands that spare less of the kept part than this are not worth their quads.
constexpr float kLeastSpared = 0.1f;

/// Bands across the kept part, in the picture's 0..1 from its bottom left; none where they spare too little.
std::shared_ptr<const std::vector<ui::Rect>> Bands(const std::vector<Ink>& rows, int width,
                                                   const PixelBox& kept) {
    const int height = static_cast<int>(rows.size());
    const int kept_height = kept.top - kept.bottom;
    if (kept_height < kLeastBandedHeight) return nullptr;
    const int step = std::max(kLeastBandHeight, (kept_height + kMostBands - 1) / kMostBands);
    auto bands = std::make_shared<std::vector<ui::Rect>>();
    long texels = 0;
    for (int from = kept.bottom; from < kept.top; from += step) {
        const int to = std::min(from + step, kept.top);
        // Smoothing over these rows reads the rows beside them too.
        const PixelBox ink = AroundInk(rows, width, from - 1, to + 1);
        if (ink.empty()) continue;
        texels += static_cast<long>(ink.right - ink.left) * (to - from);
        bands->push_back({Vec2(float(ink.left) / float(width), float(height - to) / float(height)),
                          Vec2(float(ink.right) / float(width), float(height - from) / float(height))});
    }
    const long whole = static_cast<long>(kept.right - kept.left) * kept_height;
    if (float(texels) > (1 - kLeastSpared) * float(whole)) return nullptr;
    return bands;
}

}  // namespace

TextureRegion TexturePages::Add(const Bitmap& bitmap) {
    if (bitmap.pixels.empty() || std::max(bitmap.width, bitmap.height) > kLargestSide) return {};
    // Smoothing reads no further than the next texel, so beyond a clear one every sample is clear, and
    // blends to nothing: a quad need cover only the rest, and the page need hold only that.
    const std::vector<Ink> rows = RowInk(bitmap);
    const PixelBox kept = AroundInk(rows, bitmap.width, 0, bitmap.height);
    if (kept.empty()) return {};
    Bitmap padded = WithGutter(Cut(bitmap, kept));
    const glm::ivec2 size(padded.width, padded.height);
    const bool shares = std::max(size.x, size.y) <= kLargestSharedSide;
    std::optional<Spot> spot;
    size_t index = shares ? 0 : pages_.size();
    for (;; ++index) {
        if (index == pages_.size()) AddPage(shares ? glm::ivec2(NextSharedSide()) : size, shares);
        spot = FindRoom(pages_[index], size.x, size.y);
        if (spot) break;
    }
    Page& page = pages_[index];
    if (spot->y + size.y > page.size.y) GrowTo(page, spot->y + size.y);
    Occupy(page, *spot, size.x, size.y);
    // Where the whole picture would lie, its kept part on the pixels that it was given.
    const Vec2 top_left = Vec2(spot->x + 1 - kept.left, spot->y + 1 - kept.bottom);
    const Vec2 bottom_left = top_left + Vec2(0, bitmap.height);
    const Vec2 top_right = top_left + Vec2(bitmap.width, 0);
    const Vec2 picture(bitmap.width, bitmap.height);
    const TextureRegion region{page.texture.id(),
                               {bottom_left / Vec2(page.size), top_right / Vec2(page.size)},
                               {Vec2(kept.left, bitmap.height - kept.top) / picture,
                                Vec2(kept.right, bitmap.height - kept.bottom) / picture},
                               Bands(rows, bitmap.width, kept)};
    unsent_.push_back({page.texture.id(), {spot->x, spot->y}, std::move(padded)});
    return region;
}

void TexturePages::Reserve(size_t pixels) {
    if (pixels == 0) return;
    auto page = std::ranges::find_if(pages_, &Page::shared);
    if (page == pages_.end()) {
        AddPage(glm::ivec2(NextSharedSide()), true);
        page = std::prev(pages_.end());
    }
    const auto rows =
        static_cast<int>(std::min<size_t>((pixels + page->size.x - 1) / page->size.x, page->most_height));
    if (rows > page->size.y) GrowTo(*page, rows);
}

void TexturePages::Upload() {
    for (const Unsent& picture : unsent_) {
        glBindTexture(GL_TEXTURE_2D, picture.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, picture.corner.x, picture.corner.y, picture.pixels.width,
                        picture.pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.pixels.data());
    }
    unsent_.clear();
}

void TexturePages::Follow(TextureRegion& region) const {
    // Corners lie on whole or half pixels, which the rounding finds again exactly.
    const auto row = [](float v, int from, int to) {
        return std::round(v * float(2 * from)) / float(2 * to);
    };
    for (const Growth& growth : growths_) {
        if (region.texture != growth.from) continue;
        region.texture = growth.to;
        region.uv.min.y = row(region.uv.min.y, growth.from_height, growth.to_height);
        region.uv.max.y = row(region.uv.max.y, growth.from_height, growth.to_height);
    }
}

void TexturePages::Settle() {
    // What an outgrown texture was still to receive, its successor receives too.
    std::erase_if(unsent_, [&](const Unsent& picture) {
        return std::ranges::any_of(outgrown_,
                                   [&](const gl::Texture& gone) { return gone.id() == picture.texture; });
    });
    growths_.clear();
    outgrown_.clear();
}

size_t TexturePages::pixel_count() const {
    size_t pixels = 0;
    for (const Page& page : pages_) pixels += static_cast<size_t>(page.size.x) * page.size.y;
    return pixels;
}

std::optional<TexturePages::Spot> TexturePages::FindRoom(const Page& page, int width, int height) {
    std::optional<Spot> best;
    const std::vector<Segment>& line = page.skyline;
    for (size_t first = 0; first < line.size() && line[first].x + width <= page.size.x; ++first) {
        int y = 0;
        for (size_t i = first; i < line.size() && line[i].x < line[first].x + width; ++i)
            y = std::max(y, line[i].y);
        if (y + height <= page.most_height && (!best || y < best->y)) best = Spot{line[first].x, y};
    }
    return best;
}

void TexturePages::Occupy(Page& page, Spot spot, int width, int height) {
    const int end = spot.x + width;
    std::vector<Segment> pieces;
    pieces.reserve(page.skyline.size() + 2);
    for (const Segment& segment : page.skyline) {
        if (segment.x < spot.x)
            pieces.push_back({segment.x, segment.y, std::min(segment.x + segment.width, spot.x) - segment.x});
    }
    pieces.push_back({spot.x, spot.y + height, width});
    for (const Segment& segment : page.skyline) {
        const int segment_end = segment.x + segment.width;
        if (segment_end > end) {
            const int from = std::max(segment.x, end);
            pieces.push_back({from, segment.y, segment_end - from});
        }
    }
    page.skyline.clear();
    for (const Segment& piece : pieces) {
        if (!page.skyline.empty() && page.skyline.back().y == piece.y) {
            page.skyline.back().width += piece.width;
        } else {
            page.skyline.push_back(piece);
        }
    }
}

void TexturePages::GrowTo(Page& page, int rows) {
    const int step = page.most_height / kGrowthSteps;
    Grow(page, std::min(page.most_height, (rows + step - 1) / step * step));
}

void TexturePages::Grow(Page& page, int height) {
    gl::Texture grown;
    BindSmooth(grown);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, page.size.x, height);
    if (page.size.y > 0) {
        GLint bound = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
        const gl::Handle<glGenFramebuffers, glDeleteFramebuffers> source;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source.id());
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture.id(),
                               0);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, page.size.x, page.size.y);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
        // What the old texture is still to receive goes to both: the copy is made without it, as sending it
        // now would wait for the driver to finish the last frame, which draws from the old texture.
        const size_t unsent = unsent_.size();
        for (size_t i = 0; i < unsent; ++i) {
            if (unsent_[i].texture == page.texture.id())
                unsent_.push_back({grown.id(), unsent_[i].corner, unsent_[i].pixels});
        }
        growths_.push_back({page.texture.id(), grown.id(), page.size.y, height});
        // Regions handed out for the frame being gathered still draw from it.
        outgrown_.push_back(std::exchange(page.texture, std::move(grown)));
    } else {
        page.texture = std::move(grown);
    }
    page.size.y = height;
}

int TexturePages::NextSharedSide() const {
    const auto shared = std::ranges::count_if(pages_, &Page::shared);
    if (shared == 0) return kPageSide;
    return std::min(kLargestOverflowSide, kFirstOverflowSide << std::min<std::ptrdiff_t>(shared - 1, 8));
}

TexturePages::Page& TexturePages::AddPage(glm::ivec2 size, bool shared) {
    Page& page = pages_.emplace_back();
    page.size = {size.x, 0};
    page.most_height = size.y;
    page.shared = shared;
    page.skyline.push_back({0, 0, size.x});
    // A shared page gets its first rows with its first picture.
    if (!shared) Grow(page, size.y);
    return page;
}

void BindSmooth(const gl::Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine::desktop
