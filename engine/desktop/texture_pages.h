#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/desktop/gl.h"
#include "engine/ui/rect.h"

namespace engine::desktop {

/// RGBA pixels with premultiplied alpha. Row 0 is the top.
struct Bitmap {
    /// All its pixels clear.
    static Bitmap Blank(int width, int height) {
        return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    }

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

/// `width` x `height` pixels of RGBA with straight alpha, their rows `pitch` bytes apart, premultiplied.
Bitmap Premultiplied(int width, int height, const void* rgba, int pitch);

class OpaqueTexels;

/// Where a picture lies in a texture.
struct TextureRegion {
    GLuint texture = 0;  ///< 0 for a picture with nothing in it.
    ui::Rect uv;         ///< `min` is the picture's bottom left corner, `max` its top right.
    /// Where the picture is opaque, for a sprite.
    std::shared_ptr<const OpaqueTexels> opaque;
};

/// Packs small pictures into a few large textures, so that many can be drawn in one call.
/// A large picture gets a texture of its own.
class TexturePages {
public:
    /// The largest side of a picture.
    static constexpr int kLargestSide = 2046;

    /// Finds the picture a place. Its pixels reach the texture with the next `Upload`: the driver finishes
    /// all the drawing in its hands before it writes to a texture, which while the program gathers a frame
    /// is the last frame.
    TextureRegion Add(const Bitmap& bitmap);
    /// Sends the pixels of the pictures added since the last time.
    void Upload();
    void Clear() {
        pages_.clear();
        unsent_.clear();
    }
    /// Of all its textures, used or not.
    size_t pixel_count() const;

private:
    struct Shelf {
        int y;
        int height;
        int used_width = 0;
    };
    struct Page {
        gl::Texture texture;
        glm::ivec2 size;
        std::vector<Shelf> shelves;
        int used_height = 0;
        bool shared = true;  ///< False for a large picture's page of its own.
    };

    static Shelf* FindRoom(Page& page, int width, int height);
    Page& AddPage(glm::ivec2 size, bool shared);
    /// The side of the next page that small pictures share.
    int NextSharedSide() const;

    /// A picture added to a page, with its gutter, and where it goes there.
    struct Unsent {
        GLuint texture;
        glm::ivec2 corner;
        Bitmap pixels;
    };

    std::vector<Page> pages_;
    std::vector<Unsent> unsent_;
};

/// Binds `texture`, set to smooth sampling that does not wrap.
void BindSmooth(const gl::Texture& texture);

}  // namespace engine::desktop
