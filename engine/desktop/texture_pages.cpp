#include "engine/desktop/texture_pages.h"

#include <algorithm>

namespace engine::desktop {
namespace {

constexpr int kPageSide = TexturePages::kLargestSide + 2;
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
    const Bitmap padded = WithGutter(bitmap);
    Page* page = nullptr;
    Shelf* shelf = nullptr;
    for (size_t i = 0; !shelf; ++i) {
        page = i < pages_.size() ? &pages_[i] : &AddPage();
        shelf = FindRoom(*page, padded.width, padded.height);
    }
    const int x = std::exchange(shelf->used_width, shelf->used_width + padded.width);
    glBindTexture(GL_TEXTURE_2D, page->texture.id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, shelf->y, padded.width, padded.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    padded.pixels.data());
    const Vec2 bottom_left(x + 1, shelf->y + 1 + bitmap.height);
    const Vec2 top_right(x + 1 + bitmap.width, shelf->y + 1);
    return {page->texture.id(), {bottom_left / float{kPageSide}, top_right / float{kPageSide}}};
}

TexturePages::Shelf* TexturePages::FindRoom(Page& page, int width, int height) {
    const int shelf_height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : page.shelves) {
        const bool snug = shelf.height >= height && shelf.height <= shelf_height * 3 / 2;
        if (snug && shelf.used_width + width <= kPageSide) return &shelf;
    }
    if (page.used_height + shelf_height > kPageSide) return nullptr;
    page.shelves.push_back({page.used_height, shelf_height});
    page.used_height += shelf_height;
    return &page.shelves.back();
}

TexturePages::Page& TexturePages::AddPage() {
    Page& page = pages_.emplace_back();
    BindSmooth(page.texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kPageSide, kPageSide);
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
