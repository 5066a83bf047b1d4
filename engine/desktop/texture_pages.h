#pragma once

#include <cstdint>
#include <vector>

#include "engine/desktop/gl.h"
#include "engine/ui/rect.h"

namespace engine::desktop {

/// RGBA pixels with premultiplied alpha. Row 0 is the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

/// Where a picture lies in a texture.
struct TextureRegion {
    GLuint texture = 0;  ///< 0 for a picture with nothing in it.
    ui::Rect uv;         ///< `min` is the picture's bottom left corner, `max` its top right.
};

/// Packs small pictures into a few large textures, so that many can be drawn in one call.
class TexturePages {
public:
    /// The largest side of a picture.
    static constexpr int kLargestSide = 2046;

    TextureRegion Add(const Bitmap& bitmap);
    void Clear() { pages_.clear(); }
    size_t page_count() const { return pages_.size(); }

private:
    struct Shelf {
        int y;
        int height;
        int used_width = 0;
    };
    struct Page {
        gl::Texture texture;
        std::vector<Shelf> shelves;
        int used_height = 0;
    };

    static Shelf* FindRoom(Page& page, int width, int height);
    Page& AddPage();

    std::vector<Page> pages_;
};

/// Binds `texture`, set to smooth sampling that does not wrap.
void BindSmooth(const gl::Texture& texture);

}  // namespace engine::desktop
