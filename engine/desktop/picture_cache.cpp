/*
 * Hands out texture regions for sprites, glyphs, images and a white spot, drawing or uploading
 * each on first demand. Sprites and glyphs lie on shared pages, keyed by the pixel size they are
 * drawn at; images have textures of their own. Trim must run between frames: it sets the scene and
 * scale by which later requests are measured, and may move or drop regions handed out before. What
 * the Prepare methods draw ahead waits apart until Sprite or Glyph moves it onto a page.
 */
#include "engine/desktop/picture_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/image.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/core/screen.h"
#include "engine/desktop/opaque_texels.h"
#include "engine/ui/atlas.h"
#include "engine/ui/picture_room.h"
#include "engine/ui/root.h"

namespace engine::desktop {
namespace {

// Beyond this many texels on the pages, Trim starts afresh even within a scene. It checks before
// taking in new sprites, so the pages may exceed this until the next Trim.
constexpr size_t kMostPixels = 40 << 20;
/// A picture shown with fewer pixels across gets twice as many, which keeps it crisp between pixels.
constexpr float kOversampleBelow = 200;
constexpr float kOversampleGlyphsBelow = 40;
constexpr int kLargestGlyph = 400;
constexpr float kOutlineStepsPerPixel = 4;

/// The power of two that serves a picture shown at `scale`; slight enlargement is let pass.
float ScaleStep(float scale) {
    // Unlike std::clamp, these also make a number of NaN.
    return std::exp2(std::ceil(std::log2(std::fmin(std::fmax(scale / 1.15f, 0.25f), 64.0f))));
}

/// White ink, with a clear pixel all round for the smoothing to fade into.
Bitmap Ink(const GlyphShape& shape) {
    Bitmap bitmap = Bitmap::Blank(shape.width + 2, shape.height + 2);
    const uint8_t* coverage = shape.coverage.data();
    for (int y = 0; y < shape.height; ++y) {
        uint32_t* row = &bitmap.pixels[(y + 1) * bitmap.width + 1];
        // The product copies the coverage into all four bytes, which is white already multiplied
        // by its alpha: 0x80 becomes 0x80808080. The shape's rows follow one another without
        // padding, so one pointer runs through them.
        for (int x = 0; x < shape.width; ++x) row[x] = *coverage++ * 0x01010101u;
    }
    return bitmap;
}

}  // namespace

void PictureCache::Trim(float pixels_per_unit, bool exact) {
    if (exact != exact_) ++changes_;
    exact_ = exact;
    drawn_in_frame_ = 0;
    if (std::erase_if(images_, [](const auto& entry) { return entry.second.source.expired(); }) > 0)
        ++rewrites_;
    // A new scene comes behind a loading screen: the one moment at which starting afresh does not show.
    const int scene = SceneChanges::Current();
    if (scene == scene_ && pixels_per_unit == pixels_per_unit_ && pages_.pixel_count() <= kMostPixels) {
        for (const SpriteRasterizer::Drawn& drawn : exact ? rasterizer_.TakeAll() : rasterizer_.TakeDrawn()) {
            // Drawn in the meantime by a frame that could not wait.
            if (!sprites_[drawn.art].contains(drawn.longer_side))
                Keep(drawn.art, drawn.longer_side, drawn.bitmap, drawn.error, drawn.size, drawn.border);
        }
        MakeRoom();
        // Comes after every step above that may add to the pages, so that kept regions name the
        // current textures before the next frame asks for them.
        FollowGrownPages();
        return;
    }
    rasterizer_.Forget();
    scene_ = scene;
    pixels_per_unit_ = pixels_per_unit;
    // Pictures prepared for this very scene and scale survive the fresh start, and go onto the
    // cleared pages once asked for.
    KeepPreparedFor(scene, pixels_per_unit);
    ++rewrites_;
    ++changes_;
    // The pages and all stores of regions on them are emptied together, or a region left behind
    // would show whatever took its place. Images stay, as they do not lie on pages.
    pages_.Clear();
    sprites_.clear();
    white_ = {};
    glyphs_.clear();
    MakeRoom();
}

void PictureCache::MakeRoom() {
    const auto screen = static_cast<float>(Screen::width()) * static_cast<float>(Screen::height());
    pages_.Reserve(static_cast<size_t>(ui::PictureRoom::Reserved() * screen));
}

void PictureCache::FollowGrownPages() {
    if (!pages_.grown()) return;
    // Every region kept from the pages must be followed before they settle; a new store of such
    // regions needs its own loop here.
    for (auto& [art, sizes] : sprites_) {
        for (auto& [side, region] : sizes) pages_.Follow(region);
    }
    for (auto& [key, glyph] : glyphs_) pages_.Follow(glyph.region);
    pages_.Follow(white_);
    pages_.Settle();
    ++rewrites_;
    ++changes_;
}

const TextureRegion& PictureCache::Keep(const ui::SpriteArt* art, int longer_side, const Bitmap& bitmap,
                                        const std::string& error, Vec2 size, const ui::Edges& border) {
    if (!error.empty()) Log::Error("{}", error);
    // A size drawn now is handed out where the nearest was before, and a sprite that was missing shows.
    ++changes_;
    // Once one size is at hand, the sprite thread draws the others, and no frame waits for them.
    if (!exact_) prepared_sprites_.erase(art);
    if (const auto prepared = prepared_sprites_.find(art); prepared != prepared_sprites_.end())
        prepared->second.erase(longer_side);
    // References into these maps stay valid as other entries are added, which lets callers hold a
    // region until Trim.
    TextureRegion& region = sprites_[art][longer_side];
    region = pages_.Add(bitmap);
    // The entry stays even without a place on a page, so asking for this size again neither draws
    // the sprite nor logs its error again.
    if (region.texture == 0) return region;
    region.opaque = std::make_shared<const OpaqueTexels>(bitmap);
    if (border.left + border.top + border.right + border.bottom > 0) {
        std::vector<FlatPart> flat = FlatSlices(bitmap, size, border);
        if (!flat.empty()) region.flat = std::make_shared<const std::vector<FlatPart>>(std::move(flat));
    }
    return region;
}

int PictureCache::LongerSide(const ui::SpriteArt& art, float pixels_per_unit, float scale) {
    // The doubling follows the rounding to a power of two. With 100 pixels at natural size, a
    // scale of 1 gives 100, doubled to 200; a scale of 1.2 steps up to 2 and gives 200, which is
    // not doubled.
    float pixels = std::max(art.size.x, art.size.y) * pixels_per_unit * ScaleStep(scale);
    if (pixels < kOversampleBelow) pixels *= 2;
    return static_cast<int>(std::clamp(pixels + 0.5f, 1.0f, float{TexturePages::kLargestSide}));
}

PictureCache::GlyphSize PictureCache::SizeOf(const ui::Glyph& glyph, float pixels_per_unit, float scale) {
    float pixels = glyph.font_size * pixels_per_unit * ScaleStep(scale);
    if (pixels < kOversampleGlyphsBelow) pixels *= 2;
    pixels = std::round(std::clamp(pixels, 1.0f, float{kLargestGlyph}));
    const float outline = std::clamp(glyph.outline / glyph.font_size, 0.0f, 0.5f) * pixels;
    const auto outline_steps = static_cast<uint64_t>(outline * kOutlineStepsPerPixel);
    // The key holds outline steps from bit 48, pixels from bit 32 and the code below. A 32-pixel
    // glyph with an outline of a sixteenth of its size is drawn at 64 pixels, with a 4-pixel
    // outline and so 16 steps. The limits, 400 pixels and 800 steps, fit their 16 bits. Outlines
    // within the same quarter pixel share whichever was drawn first.
    return {outline_steps << 48 | static_cast<uint64_t>(pixels) << 32 | glyph.code, pixels, outline};
}

void PictureCache::PrepareSprite(const ui::SpriteArt& art, float scale) {
    // Measured by the current scene and scale, not those of the last Trim, which may not have seen
    // a new scene yet.
    KeepPreparedFor(SceneChanges::Current(), ui::Root::pixels_per_unit());
    const int longer_side = LongerSide(art, prepared_pixels_per_unit_, scale);
    // A size already on the pages spares the work only if they belong to the same scene and scale;
    // otherwise the next Trim clears them.
    if (const auto drawn = sprites_.find(&art);
        drawn != sprites_.end() && drawn->second.contains(longer_side) &&
        prepared_pixels_per_unit_ == pixels_per_unit_ && prepared_scene_ == scene_)
        return;
    const auto [entry, is_new] = prepared_sprites_[&art].try_emplace(longer_side);
    if (is_new) entry->second.bitmap = PackedBitmap(RasterizeSvg(art, longer_side, entry->second.error));
}

void PictureCache::PrepareGlyph(const ui::Glyph& glyph, float scale) {
    KeepPreparedFor(SceneChanges::Current(), ui::Root::pixels_per_unit());
    const GlyphSize size = SizeOf(glyph, prepared_pixels_per_unit_, scale);
    if (prepared_pixels_per_unit_ == pixels_per_unit_ && prepared_scene_ == scene_ &&
        glyphs_.contains(size.key))
        return;
    const auto [entry, is_new] = prepared_glyphs_.try_emplace(size.key);
    if (is_new) entry->second = typeface_.Rasterize(glyph.code, static_cast<int>(size.pixels), size.outline);
}

void PictureCache::KeepPreparedFor(int scene, float pixels_per_unit) {
    if (scene == prepared_scene_ && pixels_per_unit == prepared_pixels_per_unit_) return;
    prepared_scene_ = scene;
    prepared_pixels_per_unit_ = pixels_per_unit;
    prepared_sprites_.clear();
    prepared_glyphs_.clear();
}

const TextureRegion& PictureCache::Sprite(const ui::SpriteArt& art, float scale) {
    const int longer_side = LongerSide(art, pixels_per_unit_, scale);
    const std::unordered_map<int, TextureRegion>& sizes = sprites_[&art];
    if (const auto found = sizes.find(longer_side); found != sizes.end()) return found->second;
    if (!exact_ && !sizes.empty()) {
        rasterizer_.Request(art, longer_side);
        // The nearest larger size looks closest when made smaller, or else the largest there is.
        const auto nearest = std::ranges::min_element(sizes, {}, [&](const auto& size) {
            // False sorts before true, so larger sizes win. With 200, 400 and 800 at hand, a
            // request for 300 gets 400, and one for 1000 gets 800.
            return std::pair(size.first < longer_side, std::abs(size.first - longer_side));
        });
        return nearest->second;
    }
    if (const auto prepared = prepared_sprites_.find(&art); prepared != prepared_sprites_.end()) {
        // Extracting leaves the entry owned here, so its error text outlives Keep's erasing of the
        // sprite's other prepared sizes.
        if (auto drawn = prepared->second.extract(longer_side))
            return Keep(&art, longer_side, drawn.mapped().bitmap.Unpacked(), drawn.mapped().error, art.size,
                        art.border);
    }
    ++drawn_in_frame_;
    std::string error;
    const Bitmap bitmap = RasterizeSvg(art, longer_side, error);
    return Keep(&art, longer_side, bitmap, error, art.size, art.border);
}

const GlyphPicture& PictureCache::Glyph(const ui::Glyph& glyph, float scale) {
    const auto [key, pixels, outline] = SizeOf(glyph, pixels_per_unit_, scale);
    const auto [entry, is_new] = glyphs_.try_emplace(key);
    if (is_new) {
        auto prepared = prepared_glyphs_.extract(key);
        const GlyphShape shape = prepared
                                     ? std::move(prepared.mapped())
                                     : typeface_.Rasterize(glyph.code, static_cast<int>(pixels), outline);
        // One pixel further out on each side, to match the clear border that Ink adds; without it
        // the glyph would be squeezed.
        const Vec2 bottom_left(shape.left - 1, shape.top - shape.height - 1);
        const Vec2 top_right(shape.left + shape.width + 1, shape.top + 1);
        entry->second = {pages_.Add(Ink(shape)), {bottom_left / pixels, top_right / pixels}};
    }
    return entry->second;
}

TextureRegion PictureCache::Image(const std::shared_ptr<const engine::Image>& image) {
    const auto [entry, is_new] = images_.try_emplace(image.get());
    Upload& upload = entry->second;
    // The key is a bare address, which a new image may take after an old one is freed; comparing
    // the locked source tells them apart.
    const bool same = !is_new && upload.source.lock() == image && upload.width == image->width &&
                      upload.height == image->height;
    if (same && upload.revision == image->revision) return {upload.texture.id(), {{0, 0}, {1, 1}}};

    // Only what changed since the last upload, when the picture still knows.
    const std::optional<PixelBox> changed = same ? image->ChangedSince(upload.revision) : std::nullopt;
    const PixelBox box = changed ? *changed : image->whole();
    upload.source = image;
    upload.revision = image->revision;
    upload.width = image->width;
    upload.height = image->height;
    BindSmooth(upload.texture);
    // Nothing to send, but the revision is already noted, so the next call returns early.
    if (box.empty()) return {upload.texture.id(), {{0, 0}, {1, 1}}};
    ++rewrites_;
    // Starts at the box's first texel but steps by the whole picture's row, so that a part is read
    // from the right places.
    const Bitmap bitmap = Premultiplied(box.right - box.left, box.top - box.bottom,
                                        &image->at(box.left, box.bottom), image->width * 4);
    // A partial upload needs storage of the same size from an earlier one, which `same` ensures. A
    // box from (10, 20) to (42, 36) replaces 32 by 16 texels.
    if (changed) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, box.left, box.bottom, bitmap.width, bitmap.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, bitmap.pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bitmap.pixels.data());
    }
    return {upload.texture.id(), {{0, 0}, {1, 1}}};
}

const TextureRegion& PictureCache::White() {
    if (white_.texture == 0) {
        // Smoothing at the middle of a pixel reads that pixel alone, and its gutter is as white.
        constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
        const TextureRegion spot = pages_.Add({1, 1, {kWhite}});
        // Both corners are the texel's centre, so a quad of any size samples that one point.
        white_ = {spot.texture, {spot.uv.center(), spot.uv.center()}};
        white_.flat =
            std::make_shared<const std::vector<FlatPart>>(std::vector{FlatPart{{{0, 0}, {1, 1}}, kWhite}});
    }
    return white_;
}

}  // namespace engine::desktop
