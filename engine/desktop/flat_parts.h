#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/rect.h"

namespace engine::desktop {

struct Bitmap;

/// A part of a picture, 0..1 from its bottom left, in which every texel that smoothing may read for a point
/// inside it is the same premultiplied RGBA: drawn anywhere there, the picture is that colour alone.
struct FlatPart {
    ui::Rect uv;
    std::uint32_t texel = 0;
};

/// Of the nine slices of a picture of `size` units cut by `border`, those that are one colour: the middle
/// of a panel and the straight runs of its frame, which are stretched over most of its pixels.
std::vector<FlatPart> FlatSlices(const Bitmap& bitmap, Vec2 size, const ui::Edges& border);

/// The colour that the part `uv` of a picture shows, when a part holds it whole; null otherwise.
const FlatPart* FlatPartHolding(const std::vector<FlatPart>& parts, const ui::Rect& uv);

}  // namespace engine::desktop
