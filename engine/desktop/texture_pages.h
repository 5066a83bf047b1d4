#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/desktop/flat_parts.h"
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
    /// The part of the picture that the texture holds, 0..1 from its bottom left: every texel beyond it is
    /// clear, and so is the row of texels just inside it, where the picture has any. `uv` maps the whole
    /// picture, but only points within this part may be sampled.
    ui::Rect kept{{0, 0}, {1, 1}};
    /// Bands of rows across the kept part, top first, each as wide as the ink in its rows and the rows beside
    /// them, with a clear texel round it: beyond them too every sample is clear. None where the part is
    /// small, or the bands would spare little of it.
    std::shared_ptr<const std::vector<ui::Rect>> bands;
    /// Where the picture is opaque, for a sprite.
    std::shared_ptr<const OpaqueTexels> opaque;
    /// Where the picture is one colour, as far as that is known.
    std::shared_ptr<const std::vector<FlatPart>> flat;
};

/// Packs small pictures into a few large textures, so that many can be drawn in one call.
/// A large picture gets a texture of its own. The driver holds every pixel of a texture from the moment it
/// is made, so a shared page starts as a band of rows and grows as it fills.
class TexturePages {
public:
    /// The largest side of a picture.
    static constexpr int kLargestSide = 2046;

    /// Finds the picture a place. Its pixels reach the texture with the next `Upload`: the driver finishes
    /// all the drawing in its hands before it writes to a texture, which while the program gathers a frame
    /// is the last frame. Of its clear margins it keeps one texel, which is all that smoothing reads of
    /// them, so a picture with nothing in it takes no room at all.
    TextureRegion Add(const Bitmap& bitmap);
    /// Gives the first shared page room for `pixels` of pictures now, where they would otherwise grow it a
    /// band at a time as they come.
    void Reserve(size_t pixels);
    /// Sends the pixels of the pictures added since the last time.
    void Upload();
    /// Points a region handed out before its page grew at where the picture lies now. Until `Settle`, the
    /// region as it was handed out still draws the picture.
    void Follow(TextureRegion& region) const;
    /// Whether a page grew since the last `Settle`.
    bool grown() const { return !growths_.empty(); }
    /// Lets go of the textures that pages have outgrown, once every region kept is followed.
    void Settle();
    void Clear() {
        pages_.clear();
        unsent_.clear();
        growths_.clear();
        outgrown_.clear();
    }
    /// Of all its textures, used or not.
    size_t pixel_count() const;

private:
    /// A stretch of a page's width, and the first free row above it.
    struct Segment {
        int x;
        int y;
        int width;
    };
    struct Spot {
        int x;
        int y;
    };
    struct Page {
        gl::Texture texture;
        glm::ivec2 size;
        int most_height;  ///< The rows it may grow to.
        std::vector<Segment> skyline;
        bool shared = true;  ///< False for a large picture's page of its own.
    };
    /// A page grown into a new texture: what lay in `from` lies at the same pixels of `to`.
    struct Growth {
        GLuint from;
        GLuint to;
        int from_height;
        int to_height;
    };

    /// The lowest place, and then the leftmost, where the picture fits below the page's highest row.
    static std::optional<Spot> FindRoom(const Page& page, int width, int height);
    static void Occupy(Page& page, Spot spot, int width, int height);
    /// Moves the page into a texture with room for `height` rows, its pictures where they were.
    void Grow(Page& page, int height);
    /// Grows the page by whole bands to at least `rows`, as far as it may.
    void GrowTo(Page& page, int rows);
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
    std::vector<Growth> growths_;
    std::vector<gl::Texture> outgrown_;
};

/// Binds `texture`, set to smooth sampling that does not wrap.
void BindSmooth(const gl::Texture& texture);

}  // namespace engine::desktop
