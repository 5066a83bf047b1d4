#pragma once

#include "engine/desktop/camera_picture.h"
#include "engine/desktop/redraw_area.h"

namespace engine::desktop {

/// Adds to `area` boxes that hold every pixel which `drawing` colours in `picture`: one for each run of
/// neighbouring triangles, so that a mesh of many scattered pieces, such as falling snow, leaves many small
/// boxes rather than one over all of them. A large mesh leaves the boxes of its tiles.
void AddFootprint(const Drawing& drawing, const CameraPicture& picture, RedrawArea& area);

}  // namespace engine::desktop
