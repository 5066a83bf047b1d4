#include "engine/desktop/interface_renderer.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/ui/root.h"

namespace engine::desktop {
namespace {

/// From the middle of a line down to its baseline, in font sizes: capitals come out centred.
constexpr float kBaselineDrop = 0.35f;

Vec4 Premultiplied(Color color) { return {color.r * color.a, color.g * color.a, color.b * color.a, color.a}; }

/// Whether the upright rectangle `area`, moved by `origin`, `right` and `up`, lies over the whole interface.
bool CoversAll(const ui::Rect& area, Vec2 origin, Vec2 right, Vec2 up) {
    // A turned or slanted rectangle leaves corners of the screen free.
    if (right.y != 0 || up.x != 0 || right.x <= 0 || up.y <= 0) return false;
    const Vec2 scale(right.x, up.y);
    const ui::Rect placed{origin + area.min * scale, origin + area.max * scale};
    constexpr float kSlack = 0.5f;  ///< Of a unit: an anchored backdrop meets the edges with rounding.
    const ui::Rect screen = ui::Rect::Around({0, 0}, ui::Root::size() - 2 * kSlack);
    return placed.Contains(screen.min) && placed.Contains(screen.max);
}

}  // namespace

bool InterfaceRenderer::Gather() {
    covered_ = false;
    clipped_ = false;
    pictures_.Trim(ui::Root::pixels_per_unit());
    ui::Root::Paint(*this);
    return covered_;
}

PixelBox InterfaceRenderer::Changed() const {
    // A texture drawn over in place shows otherwise through quads that stayed the same.
    if (pictures_.rewrites() != drawn_rewrites_) return {0, 0, Screen::width(), Screen::height()};
    return batch_.ChangedSinceFlush(Screen::size(), ui::Root::size());
}

void InterfaceRenderer::Draw(const RedrawArea& area) {
    drawn_rewrites_ = pictures_.rewrites();
    batch_.Flush(Screen::size(), ui::Root::size(), area);
}

void InterfaceRenderer::SetClip(const std::optional<ui::Clip>& clip) {
    clipped_ = clip.has_value();
    batch_.SetClip(clip);
}

void InterfaceRenderer::SetTransform(const Mat4& to_interface) {
    right_ = Vec2(to_interface[0]);
    up_ = Vec2(to_interface[1]);
    origin_ = Vec2(to_interface[3]);
    scale_ = std::max(glm::length(right_), glm::length(up_));
}

void InterfaceRenderer::PaintRect(const ui::Rect& area, Color top, Color bottom) {
    // An opaque screen-wide rectangle, such as a full-screen panel's backdrop, hides all that came before it.
    if (!clipped_ && top.a >= 1 && bottom.a >= 1 && CoversAll(area, origin_, right_, up_)) {
        batch_.Discard();
        covered_ = true;
    }
    Add(pictures_.White(), ui::StretchedPatch(area), top, bottom);
}

void InterfaceRenderer::PaintSprite(const ui::SpriteArt& art, float magnification,
                                    std::span<const ui::Patch> patches, Color color) {
    const TextureRegion& region = pictures_.Sprite(art, magnification * scale_);
    if (region.texture == 0) return;
    for (const ui::Patch& patch : patches) Add(region, patch, color, color);
}

void InterfaceRenderer::PaintImage(const std::shared_ptr<const Image>& image, const ui::Rect& area,
                                   Color color) {
    Add(pictures_.Image(image), ui::StretchedPatch(area), color, color);
}

void InterfaceRenderer::PaintGlyph(const ui::Glyph& glyph, Vec2 position, Color top, Color bottom) {
    const GlyphPicture& picture = pictures_.Glyph(glyph, scale_);
    if (picture.region.texture == 0) return;
    const Vec2 pen(position.x, position.y - kBaselineDrop * glyph.font_size);
    const ui::Rect area{pen + picture.area.min * glyph.font_size, pen + picture.area.max * glyph.font_size};
    // A gradient runs over the height of a capital, whatever the height of this glyph.
    const auto shade = [&](float height) { return Lerp(bottom, top, height / (2 * kBaselineDrop)); };
    Add(picture.region, ui::StretchedPatch(area), shade(picture.area.max.y), shade(picture.area.min.y));
}

void InterfaceRenderer::Add(const TextureRegion& region, const ui::Patch& patch, Color top, Color bottom) {
    const Vec4 colors[] = {Premultiplied(bottom), Premultiplied(top)};
    std::array<QuadVertex, 4> quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        const auto& [position, uv] = patch[i];
        quad[i] = {origin_ + right_ * position.x + up_ * position.y, region.uv.At(uv), colors[i / 2]};
    }
    batch_.Add(region.texture, quad);
}

}  // namespace engine::desktop
