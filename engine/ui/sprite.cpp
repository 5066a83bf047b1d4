/*
 * Shows a picture as textured patches, cut down to the filled part. Paint fits the picture to the
 * widget's area, slices it along its borders, applies the fill and hands the patches to the
 * painter with the tint. The setters call Restyle when what they set changes what is drawn, while
 * Load writes most fields directly.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/painter.h"

namespace engine::ui {
namespace {

/// A sliced bar is made shorter rather than cut off, so that it keeps its rounded end.
std::optional<Rect> Shortened(const Rect& area, Fill fill, float amount) {
    // An area 200 wide at amount 0.25 has a gap of 150, taken from the side opposite the one the
    // fill grows from. Radial fills and no fill return nothing, which tells Paint to cut patches
    // instead.
    const Vec2 gap = area.size() * (1 - amount);
    switch (fill) {
        case Fill::kLeft:
            return area.Inset({.right = gap.x});
        case Fill::kRight:
            return area.Inset({.left = gap.x});
        case Fill::kBottom:
            return area.Inset({.top = gap.y});
        case Fill::kTop:
            return area.Inset({.bottom = gap.y});
        default:
            return std::nullopt;
    }
}

}  // namespace

void Sprite::SetSprite(std::string atlas, std::string name) {
    // The same names again cost no lookup, so a missing sprite is not warned about on repeated
    // calls.
    if (atlas == atlas_ && name == name_) return;
    atlas_ = std::move(atlas);
    name_ = std::move(name);
    art_ = Atlas::FindOrCommon(atlas_, name_);
    Restyle();
    if (!art_ && !name_.empty())
        Log::Warning("{}: no sprite {}.svg", object().Path(), Atlas::PathOf(atlas_, name_));
}

void Sprite::SetArt(const SpriteArt* art) {
    atlas_.clear();
    name_ = art ? art->path : "";
    if (art != art_) Restyle();
    art_ = art;
}

Vec2 Sprite::size() const { return sized_ || !art_ ? Widget::size() : art_->size; }

void Sprite::SetSize(Vec2 size) {
    // The first explicit size ends the use of the natural one, which changes what size() returns
    // even if the widget already stored that value.
    if (!sized_) Restyle();
    sized_ = true;
    Widget::SetSize(size);
}

void Sprite::ResizeToNatural() {
    if (art_) SetSize(art_->size);
}

void Sprite::SetFill(Fill fill) {
    if (fill != fill_) Restyle();
    fill_ = fill;
}

void Sprite::SetFillAmount(float amount) {
    // Written so that NaN fails the comparison and becomes 0; stored as it is, it would differ
    // from itself and restyle on each call.
    amount = amount > 0 ? Clamp01(amount) : 0;
    if (amount != fill_amount_) Restyle();
    fill_amount_ = amount;
}

void Sprite::SetWhiteness(float whiteness) {
    if (whiteness != whiteness_) Restyle();
    whiteness_ = whiteness;
}

void Sprite::Paint(Painter& painter, float opacity) const {
    if (!art_) return;
    Rect shown = area();
    const Vec2 stretch = shown.size() / art_->size;
    float magnification = art_->sliced() ? 1 : std::max(stretch.x, stretch.y);
    if (keep_aspect_) {
        // A picture of 100 by 50 in an area of 200 by 200 could stretch 2 and 4 times; the smaller
        // wins, giving 200 by 100 about the same centre.
        magnification = std::min(stretch.x, stretch.y);
        shown = Rect::Around(shown.center(), art_->size * magnification);
    }
    const std::optional<Rect> shortened =
        art_->sliced() ? Shortened(shown, fill_, fill_amount_) : std::nullopt;
    std::vector<Patch> patches = SlicedPatches(shortened.value_or(shown), art_->size, art_->border);
    if (!shortened) patches = FilledPatches(std::move(patches), shown, fill_, fill_amount_);
    // Whiteness scales the colour, but the alpha is then set afresh, so whitening does not make a
    // faint sprite more opaque.
    painter.PaintSprite(*art_, magnification, patches, (color() * whiteness_).WithAlpha(color().a * opacity));
}

void Sprite::Load(const Data& data) {
    Widget::Load(data);
    data.Read("atlas", atlas_);
    data.Read("sprite", name_);
    // A path in the name overrides the atlas field: "a/b/star" becomes atlas "a/b" and name
    // "star".
    if (const size_t slash = name_.rfind('/'); slash != name_.npos) {
        atlas_ = name_.substr(0, slash);
        name_.erase(0, slash + 1);
    }
    art_ = Atlas::FindOrCommon(atlas_, name_);
    // Found, though its own atlas lacks it, means the art came from the common atlas, so the
    // reference names that one.
    const bool borrowed = art_ && !Atlas::Has(atlas_, name_);
    if (!name_.empty()) data.Refer("sprite", (borrowed ? std::string(Atlas::kCommon) : atlas_) + "/" + name_);
    data.Read("keep_aspect", keep_aspect_);
    data.Read("fill", fill_,
              {{"left", Fill::kLeft},
               {"right", Fill::kRight},
               {"bottom", Fill::kBottom},
               {"top", Fill::kTop},
               {"clockwise", Fill::kClockwise},
               {"counterclockwise", Fill::kCounterClockwise}});
    SetFillAmount(data["amount"].Or(1.0f));
    data.Read("whiteness", whiteness_);
}

bool Sprite::SetProperty(std::string_view name, const Vec4& value) {
    if (name == "amount") {
        SetFillAmount(value.x);
    } else if (name == "whiteness") {
        SetWhiteness(value.x);
    } else {
        return Widget::SetProperty(name, value);
    }
    return true;
}

}  // namespace engine::ui
