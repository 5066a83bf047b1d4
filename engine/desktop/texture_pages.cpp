#include "engine/desktop/texture_pages.h"

#include <SDL.h>

#include <algorithm>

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
/// And double no further than this. The driver holds every pixel of a page from the start, and the newest
/// page is mostly empty: after a tour of the lobby, a full-sized fourth page held 14 MB that nothing used.
constexpr int kLargestOverflowSide = 1024;
/// Larger pictures would crowd the small ones onto further pages, and every change of page costs a call.
constexpr int kLargestSharedSide = 512;
constexpr int kShelfStep = 16;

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

}  // namespace

TextureRegion TexturePages::Add(const Bitmap& bitmap) {
    if (bitmap.pixels.empty() || std::max(bitmap.width, bitmap.height) > kLargestSide) return {};
    Bitmap padded = WithGutter(bitmap);
    const glm::ivec2 size(padded.width, padded.height);
    const bool shares = std::max(size.x, size.y) <= kLargestSharedSide;
    Page* page = nullptr;
    Shelf* shelf = nullptr;
    for (size_t i = shares ? 0 : pages_.size(); !shelf; ++i) {
        page =
            i < pages_.size() ? &pages_[i] : &AddPage(shares ? glm::ivec2(NextSharedSide()) : size, shares);
        shelf = FindRoom(*page, padded.width, padded.height);
    }
    const int x = std::exchange(shelf->used_width, shelf->used_width + padded.width);
    const Vec2 bottom_left(x + 1, shelf->y + 1 + bitmap.height);
    const Vec2 top_right(x + 1 + bitmap.width, shelf->y + 1);
    const TextureRegion region{page->texture.id(),
                               {bottom_left / Vec2(page->size), top_right / Vec2(page->size)}};
    unsent_.push_back({page->texture.id(), {x, shelf->y}, std::move(padded)});
    return region;
}

void TexturePages::Upload() {
    for (const Unsent& picture : unsent_) {
        glBindTexture(GL_TEXTURE_2D, picture.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, picture.corner.x, picture.corner.y, picture.pixels.width,
                        picture.pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.pixels.data());
    }
    unsent_.clear();
}

size_t TexturePages::pixel_count() const {
    size_t pixels = 0;
    for (const Page& page : pages_) pixels += page.size.x * page.size.y;
    return pixels;
}

TexturePages::Shelf* TexturePages::FindRoom(Page& page, int width, int height) {
    const int shelf_height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : page.shelves) {
        const bool snug = shelf.height >= height && shelf.height <= shelf_height * 3 / 2;
        if (snug && shelf.used_width + width <= page.size.x) return &shelf;
    }
    const int free_height = page.size.y - page.used_height;
    if (height > free_height) return nullptr;
    page.shelves.push_back({page.used_height, std::min(shelf_height, free_height)});
    page.used_height += page.shelves.back().height;
    return &page.shelves.back();
}

int TexturePages::NextSharedSide() const {
    const auto shared = std::ranges::count_if(pages_, &Page::shared);
    if (shared == 0) return kPageSide;
    return std::min(kLargestOverflowSide, kFirstOverflowSide << std::min<std::ptrdiff_t>(shared - 1, 8));
}

TexturePages::Page& TexturePages::AddPage(glm::ivec2 size, bool shared) {
    Page& page = pages_.emplace_back();
    page.size = size;
    page.shared = shared;
    BindSmooth(page.texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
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
