#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/ui/rect.h"

namespace engine::ui {

/// A corner of a patch: its place in the widget's space, and in the picture (0..1 from the bottom left).
struct PatchCorner {
    Vec2 position;
    Vec2 uv;
};

/// Four corners in order round a convex piece of a picture; a triangle repeats its last corner.
using Patch = std::array<PatchCorner, 4>;

/// The side from which a partly filled sprite grows; the radial ones start at twelve o'clock.
enum class Fill { kNone, kLeft, kRight, kBottom, kTop, kClockwise, kCounterClockwise };

/// Stretches the part `uv` of a picture over `area`.
Patch StretchedPatch(const Rect& area, const Rect& uv = {{0, 0}, {1, 1}});

/// Covers `area`, keeping the picture's borders at their own size; where they do not fit, they shrink alike.
std::vector<Patch> SlicedPatches(const Rect& area, Vec2 picture_size, const Edges& border);

/// The parts of `patch` that show the part `uv` of its picture, each drawn as it was in the whole.
void AppendWithin(const Patch& patch, const Rect& uv, std::vector<Patch>& within);

/// Of a patch that stretches a part of its picture over an upright rectangle, the parts that show the
/// `parts` of the picture, which do not overlap; false, adding none, for another patch.
bool AppendWithinUpright(const Patch& patch, std::span<const Rect> parts, std::vector<Patch>& within);

/// The parts of `patches`, which cover `area`, that a fill of `amount` (clamped to 0..1) shows.
std::vector<Patch> FilledPatches(std::vector<Patch> patches, const Rect& area, Fill fill, float amount);

}  // namespace engine::ui
