#include "engine/desktop/interface_renderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/desktop/opaque_texels.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"

namespace engine::desktop {
namespace {

/// From the middle of a line down to its baseline, in font sizes: capitals come out centred.
constexpr float kBaselineDrop = 0.35f;

/// How many times its size in interface units a picture drawn through the transform is shown, at most.
float ScaleOf(const Mat4& to_interface) {
    return std::max(glm::length(Vec2(to_interface[0])), glm::length(Vec2(to_interface[1])));
}

/// Draws nothing, but has the pictures and letters that would be drawn made ready.
class PicturePreparer final : public ui::Painter {
public:
    explicit PicturePreparer(PictureCache& pictures) : pictures_(pictures) {}

    void SetClip(const std::optional<ui::Clip>& /*clip*/) override {}
    void SetTransform(const Mat4& to_interface) override { scale_ = ScaleOf(to_interface); }
    void PaintRect(const ui::Rect& /*area*/, Color /*top*/, Color /*bottom*/) override {}
    void PaintSprite(const ui::SpriteArt& art, float magnification, std::span<const ui::Patch> /*patches*/,
                     Color /*color*/) override {
        pictures_.PrepareSprite(art, magnification * scale_);
    }
    void PaintImage(const std::shared_ptr<const Image>& /*image*/, const ui::Rect& /*area*/,
                    Color /*color*/) override {}
    void PaintGlyph(const ui::Glyph& glyph, Vec2 /*position*/, Color /*top*/, Color /*bottom*/) override {
        pictures_.PrepareGlyph(glyph, scale_);
    }

private:
    PictureCache& pictures_;
    float scale_ = 1;
};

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

/// What the patch shows in `color`, premultiplied, where its picture is one colour under the whole of it: the
/// texel as the shader takes it, times the colour, its colour no stronger than its alpha.
std::optional<Vec4> PlainColor(const TextureRegion& region, const ui::Patch& patch, Vec4 color) {
    if (!region.flat) return std::nullopt;
    ui::Rect uv{patch[0].uv, patch[0].uv};
    for (const ui::PatchCorner& corner : patch) uv = uv.Union({corner.uv, corner.uv});
    const FlatPart* part = FlatPartHolding(*region.flat, uv);
    if (!part) return std::nullopt;
    constexpr float kLevels = 255;
    const auto channel = [&](int byte) {
        return static_cast<float>(part->texel >> (8 * byte) & 0xFF) / kLevels;
    };
    Vec4 plain = color * Vec4(channel(0), channel(1), channel(2), channel(3));
    plain = Vec4(glm::min(Vec3(plain), plain.a), plain.a);
    return plain;
}

bool keep_painted = true;

}  // namespace

void InterfaceRenderer::KeepPainted(bool keep) { keep_painted = keep; }

bool InterfaceRenderer::Gather(bool exact, const std::function<bool(const ui::Root&)>& which) {
    covered_ = false;
    clipped_ = false;
    pictures_.Trim(ui::Root::pixels_per_unit(), exact);
    ++gathered_;
    ui::Root::Paint(*this, which);
    std::erase_if(painted_, [&](const auto& entry) { return entry.second.gathered != gathered_; });
    return covered_;
}

void InterfaceRenderer::PaintWidget(const ui::Widget& widget, float opacity) {
    if (!keep_painted) {
        painted_.clear();
        return widget.Paint(*this, opacity);
    }
    Painted& painted = painted_[&widget];
    painted.gathered = gathered_;
    const std::uint64_t look = widget.look();
    const Vec2 screen = Screen::size();
    if (painted.keepable && painted.look == look && painted.pictures == pictures_.changes() &&
        painted.opacity == opacity && painted.clip == clip_ && painted.screen == screen &&
        painted.transform == transform_) {
        if (painted.covers) {
            batch_.Discard();
            covered_ = true;
        }
        for (const Painted::Quad& quad : painted.quads)
            batch_.Add(quad.texture, quad.corners, quad.opaque, quad.plain);
        return;
    }
    painted.look = look;
    painted.pictures = pictures_.changes();
    painted.transform = transform_;
    painted.opacity = opacity;
    painted.clip = clip_;
    painted.screen = screen;
    painted.keepable = true;
    painted.covers = false;
    painted.quads.clear();
    painting_ = &painted;
    widget.Paint(*this, opacity);
    painting_ = nullptr;
}

void InterfaceRenderer::Prepare(const Object& tree) {
    PicturePreparer preparer(pictures_);
    for (const Ref<ui::Widget>& widget : tree.GetComponentsInChildren<ui::Widget>(Search::kAll)) {
        preparer.SetTransform(widget->object().local_to_world());
        widget->Paint(preparer, 1);
    }
}

RedrawArea InterfaceRenderer::Changed() const {
    // A texture drawn over in place shows otherwise through quads that stayed the same.
    if (pictures_.rewrites() != drawn_rewrites_) return RedrawArea({0, 0, Screen::width(), Screen::height()});
    return batch_.ChangedSinceFlush(Screen::size(), ui::Root::size());
}

void InterfaceRenderer::Draw(const RedrawArea& area) {
    UploadPictures();
    if (pictures_.rewrites() != drawn_rewrites_) batch_.ForgetSampled();
    drawn_rewrites_ = pictures_.rewrites();
    batch_.Flush(Screen::size(), ui::Root::size(), area);
}

void InterfaceRenderer::SetClip(const std::optional<ui::Clip>& clip) {
    clip_ = clip;
    clipped_ = clip.has_value();
    batch_.SetClip(clip);
}

void InterfaceRenderer::SetTransform(const Mat4& to_interface) {
    transform_ = to_interface;
    right_ = Vec2(to_interface[0]);
    up_ = Vec2(to_interface[1]);
    origin_ = Vec2(to_interface[3]);
    scale_ = ScaleOf(to_interface);
}

void InterfaceRenderer::PaintRect(const ui::Rect& area, Color top, Color bottom) {
    // An opaque screen-wide rectangle, such as a full-screen panel's backdrop, hides all that came before it.
    if (!clipped_ && top.a >= 1 && bottom.a >= 1 && CoversAll(area, origin_, right_, up_)) {
        batch_.Discard();
        covered_ = true;
        if (painting_) {
            painting_->quads.clear();
            painting_->covers = true;
        }
    }
    Add(pictures_.White(), ui::StretchedPatch(area), top, bottom);
}

void InterfaceRenderer::PaintSprite(const ui::SpriteArt& art, float magnification,
                                    std::span<const ui::Patch> patches, Color color) {
    const TextureRegion& region = pictures_.Sprite(art, magnification * scale_);
    if (region.texture == 0) return;
    for (const ui::Patch& patch : patches) {
        std::optional<ui::Rect> opaque = color.a >= 1 ? Opaque(region, patch) : std::nullopt;
        // Only the part of the picture that the page holds: the rest is clear, and leaves what lies beneath.
        kept_patches_.clear();
        // Bands meet on the same line only while it stays level: turned, their edges round apart.
        const bool level = right_.y == 0 && up_.x == 0;
        if (!level || !region.bands || !ui::AppendWithinUpright(patch, *region.bands, kept_patches_))
            ui::AppendWithin(patch, region.kept, kept_patches_);
        for (const ui::Patch& kept : kept_patches_)
            Add(region, kept, color, color, std::exchange(opaque, {}));
    }
}

std::optional<ui::Rect> InterfaceRenderer::Opaque(const TextureRegion& region, const ui::Patch& patch) const {
    if (clipped_ || !region.opaque || right_.y != 0 || up_.x != 0) return std::nullopt;
    Vec2 low(INFINITY), high(-INFINITY), uv_low(INFINITY), uv_high(-INFINITY);
    for (const auto& [position, uv] : patch) {
        low = glm::min(low, position), high = glm::max(high, position);
        uv_low = glm::min(uv_low, uv), uv_high = glm::max(uv_high, uv);
    }
    if (!(low.x < high.x && low.y < high.y && uv_low.x < uv_high.x && uv_low.y < uv_high.y))
        return std::nullopt;
    // Only an upright rectangle whose picture is stretched over it along its own sides, mirrored or not: each
    // corner at a corner of both boxes, the four all different.
    glm::bvec2 flipped{};
    int corners = 0;
    for (size_t i = 0; i < patch.size(); ++i) {
        const auto& [position, uv] = patch[i];
        const glm::bvec2 high_side(position.x == high.x, position.y == high.y);
        const glm::bvec2 high_uv(uv.x == uv_high.x, uv.y == uv_high.y);
        for (int axis = 0; axis < 2; ++axis) {
            if ((position[axis] != low[axis] && !high_side[axis]) ||
                (uv[axis] != uv_low[axis] && !high_uv[axis]))
                return std::nullopt;
            if (i == 0) flipped[axis] = high_side[axis] != high_uv[axis];
            if ((high_side[axis] != high_uv[axis]) != flipped[axis]) return std::nullopt;
        }
        corners |= 1 << (high_side.x + 2 * high_side.y);
    }
    if (corners != 0b1111) return std::nullopt;

    // A pixel samples the texels within half of one of its texture position, so the opaque texels less
    // one all round are those where every sample is opaque. Those next to the patch count too: across the
    // seams of a sliced picture, the patches beside it go on where it ends.
    const Vec2 texels(region.opaque->width(), region.opaque->height());
    const Vec2 from = uv_low * texels, to = uv_high * texels;
    const glm::ivec2 outer_from = glm::ivec2(glm::floor(from)) - 1, outer_to = glm::ivec2(glm::ceil(to)) + 1;
    const PixelBox opaque = region.opaque->Within({outer_from.x, outer_from.y, outer_to.x, outer_to.y});
    if (opaque.empty()) return std::nullopt;
    const Vec2 safe_from = glm::max(from, Vec2(opaque.left + 1, opaque.bottom + 1));
    const Vec2 safe_to = glm::min(to, Vec2(opaque.right - 1, opaque.top - 1));
    if (!(safe_from.x < safe_to.x && safe_from.y < safe_to.y)) return std::nullopt;

    // Back along the patch to its own space, then into the interface's.
    const auto place = [&](Vec2 texel) {
        Vec2 share = (texel - from) / (to - from);
        for (int axis = 0; axis < 2; ++axis) {
            if (flipped[axis]) share[axis] = 1 - share[axis];
        }
        const Vec2 local = low + share * (high - low);
        return origin_ + Vec2(right_.x * local.x, up_.y * local.y);
    };
    const Vec2 a = place(safe_from), b = place(safe_to);
    return ui::Rect{glm::min(a, b), glm::max(a, b)};
}

void InterfaceRenderer::PaintImage(const std::shared_ptr<const Image>& image, const ui::Rect& area,
                                   Color color) {
    if (painting_) painting_->keepable = false;
    Add(pictures_.Image(image), ui::StretchedPatch(area), color, color);
}

void InterfaceRenderer::PaintGlyph(const ui::Glyph& glyph, Vec2 position, Color top, Color bottom) {
    const GlyphPicture& picture = pictures_.Glyph(glyph, scale_);
    if (picture.region.texture == 0) return;
    const Vec2 pen(position.x, position.y - kBaselineDrop * glyph.font_size);
    // Only the part of the picture that the page holds, between the clear columns beside the ink.
    const ui::Rect& kept = picture.region.kept;
    const ui::Rect shape{picture.area.At(kept.min), picture.area.At(kept.max)};
    const ui::Rect area{pen + shape.min * glyph.font_size, pen + shape.max * glyph.font_size};
    // A gradient runs over the height of a capital, whatever the height of this glyph, and evenly between
    // the colours of the whole picture's top and bottom.
    const auto shade = [&](float height) { return Lerp(bottom, top, height / (2 * kBaselineDrop)); };
    const Color low = shade(picture.area.min.y), high = shade(picture.area.max.y);
    Add(picture.region, ui::StretchedPatch(area, kept), Lerp(low, high, kept.max.y),
        Lerp(low, high, kept.min.y));
}

void InterfaceRenderer::Add(const TextureRegion& region, const ui::Patch& patch, Color top, Color bottom,
                            const std::optional<ui::Rect>& opaque) {
    const Vec4 colors[] = {Premultiplied(bottom), Premultiplied(top)};
    std::array<QuadVertex, 4> quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        const auto& [position, uv] = patch[i];
        quad[i] = {origin_ + right_ * position.x + up_ * position.y, region.uv.At(uv), colors[i / 2]};
    }
    const std::optional<Vec4> plain = top == bottom ? PlainColor(region, patch, colors[0]) : std::nullopt;
    batch_.Add(region.texture, quad, opaque, plain);
    if (painting_) painting_->quads.push_back({region.texture, quad, opaque, plain});
}

}  // namespace engine::desktop
