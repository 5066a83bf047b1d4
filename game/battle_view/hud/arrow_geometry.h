#pragma once

#include <optional>
#include <span>
#include <vector>

#include "game/shell/engine_names.h"

// Where the arrows at the screen's edge go. Lengths are interface units; `screen` is the screen's size.

namespace game {

/// The place and turn of something that points up when it is not turned.
struct ArrowPose {
    Vec2 position;
    float turn = 0;  ///< Degrees, counter-clockwise.
};

/// `point` counts from the bottom left. It is a unit's feet, whose bar shows well before they do.
bool IsOffScreen(Vec2 point, Vec2 screen);

/// Degrees counter-clockwise from +x, from 0 up to 360.
double DirectionAngle(Vec2 direction);

/// Where a ray from the centre of a box leaves it, pointing outwards. None without a direction.
std::optional<ArrowPose> OnEdge(Vec2 direction, Vec2 half_size);

/// A bare arrow, from the screen's centre, `margin` in from its edges.
std::optional<ArrowPose> PlaceArrow(Vec2 direction, Vec2 screen, Vec2 margin);

/// Bare arrows to several things at once, each placed as PlaceArrow places it, save that arrows on one edge
/// stand at least `spacing` apart along it, each as near its own place as the others leave it, and that the
/// side edges stop `spacing` short of the corners, which belong to the top and bottom. Each keeps the turn of
/// its direction.
std::vector<std::optional<ArrowPose>> PlaceArrows(std::span<const std::optional<Vec2>> directions,
                                                  Vec2 screen, Vec2 margin, float spacing);

/// A label from the screen's centre, and its pointer from the label's.
struct LabelledArrow {
    Vec2 label;
    ArrowPose pointer;
};

struct LabelMargins {
    Vec2 label;    ///< Of the label, in from the screen's edges.
    Vec2 pointer;  ///< Of the pointer, out from the label's edges.
};

std::optional<LabelledArrow> PlaceLabelledArrow(Vec2 direction, Vec2 screen, int width, int height,
                                                const LabelMargins& margins);

}  // namespace game
