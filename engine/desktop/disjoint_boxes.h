#pragma once

#include <span>
#include <vector>

#include "engine/core/image.h"

namespace engine::desktop {

/// Cuts the pixels that `boxes` cover, which may overlap, into boxes that do not: what is drawn once in each
/// of them, each clipped to its own, then lands on every pixel once, as a see-through quad must. The cut runs
/// along the bands between the boxes' bottoms and tops, and a box goes on up through the bands for as long
/// as it keeps its sides, so that fewer boxes come out.
std::vector<PixelBox> DisjointBoxes(std::span<const PixelBox> boxes);

/// The rows at which any of the boxes that are not empty begins or ends, from the lowest up, each once: the
/// edges of the bands between which no box begins or ends.
std::vector<int> BandEdges(std::span<const PixelBox> boxes);

}  // namespace engine::desktop
