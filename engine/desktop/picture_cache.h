#pragma once

#include <memory>
#include <unordered_map>

#include "engine/desktop/packed_bitmap.h"
#include "engine/desktop/sprite_rasterizer.h"
#include "engine/desktop/texture_pages.h"
#include "engine/desktop/typeface.h"
#include "engine/ui/painter.h"

namespace engine::desktop {

struct GlyphPicture {
    TextureRegion region;
    ui::Rect area;  ///< In font sizes, from the pen on the baseline.
};

/// Turns sprites, glyphs and images into textures when they are first drawn, as finely as they are shown.
class PictureCache {
public:
    explicit PictureCache(Typeface& typeface) : typeface_(typeface) {}

    /// Between frames: drops what is no longer of use, and takes in the sprites drawn meanwhile. Earlier
    /// results do not outlast this call. Until the next, sprites are handed out `exact`ly as finely as they
    /// are shown, or else perhaps from another size for a frame or two.
    void Trim(float pixels_per_unit, bool exact);

    /// `scale` is how many times its natural size in units the picture is shown. A sprite that is shown at
    /// a new size while it has another at hand gets that one until its own is drawn, away from the frame.
    const TextureRegion& Sprite(const ui::SpriteArt& art, float scale);
    const GlyphPicture& Glyph(const ui::Glyph& glyph, float scale);
    /// Draws the sprite or the glyph as `Sprite` or `Glyph` would, and keeps it for the current scene until
    /// they first ask for it: it takes its place on a page then, where it would have taken it anyway.
    void PrepareSprite(const ui::SpriteArt& art, float scale);
    void PrepareGlyph(const ui::Glyph& glyph, float scale);
    /// Uploaded again when the picture's revision has moved since.
    TextureRegion Image(const std::shared_ptr<const engine::Image>& image);
    /// A white spot on a shared page. Plain colour drawn from it joins the pictures around it in one draw
    /// call, where it would otherwise cut their run in two.
    const TextureRegion& White();
    /// Sends the sprites and glyphs drawn since into their textures, before the regions handed out for them
    /// are drawn.
    void UploadDrawn() { pages_.Upload(); }

    /// Counts the times that pixels already handed out may have changed: a texture drawn over or freed,
    /// whose name a new one may take.
    std::uint64_t rewrites() const { return rewrites_; }
    /// Counts the times that a sprite or a glyph asked for again, or the white spot, may be handed out
    /// otherwise than before.
    std::uint64_t changes() const { return changes_; }
    /// Of its pages, used or not.
    size_t texels() const { return pages_.pixel_count(); }
    /// The pictures that the frame drew from their vector files, as it could not wait for them: neither
    /// prepared nor drawn by the sprite thread.
    int drawn_in_frame() const { return drawn_in_frame_; }

private:
    struct Upload {
        std::weak_ptr<const engine::Image> source;
        gl::Texture texture;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
    };

    /// As much room on the pages as the scene asked for.
    void MakeRoom();
    /// The pixels along its longer side of a sprite shown at `scale`.
    static int LongerSide(const ui::SpriteArt& art, float pixels_per_unit, float scale);
    /// What a glyph shown at `scale` is drawn at, and its key among those drawn.
    struct GlyphSize {
        uint64_t key;
        float pixels;
        float outline;
    };
    static GlyphSize SizeOf(const ui::Glyph& glyph, float pixels_per_unit, float scale);
    /// Drops what was prepared for another scene, or at another scale.
    void KeepPreparedFor(int scene, float pixels_per_unit);
    /// Points what is kept at the pages' new textures, once they have grown.
    void FollowGrownPages();
    /// Adds a drawn sprite to the pages, and notes where it lies; a sprite that could not be drawn is noted
    /// as empty, once.
    /// A sliced sprite's `border` and `size` tell where it may be one colour.
    const TextureRegion& Keep(const ui::SpriteArt* art, int longer_side, const Bitmap& bitmap,
                              const std::string& error, Vec2 size, const ui::Edges& border);

    Typeface& typeface_;
    SpriteRasterizer rasterizer_;
    bool exact_ = true;
    int scene_ = 0;
    std::uint64_t rewrites_ = 0;
    std::uint64_t changes_ = 0;
    int drawn_in_frame_ = 0;
    float pixels_per_unit_ = 0;
    TexturePages pages_;
    TextureRegion white_;
    std::unordered_map<const ui::SpriteArt*, std::unordered_map<int, TextureRegion>> sprites_;
    std::unordered_map<uint64_t, GlyphPicture> glyphs_;
    std::unordered_map<const engine::Image*, Upload> images_;
    /// Packed: a scene may prepare far more than it comes to show, and holds it all the while.
    struct Prepared {
        PackedBitmap bitmap;
        std::string error;
    };
    int prepared_scene_ = -1;
    float prepared_pixels_per_unit_ = 0;
    std::unordered_map<const ui::SpriteArt*, std::unordered_map<int, Prepared>> prepared_sprites_;
    std::unordered_map<uint64_t, GlyphShape> prepared_glyphs_;
};

}  // namespace engine::desktop
