#pragma once

#include <functional>
#include <optional>

#include "engine/core/image.h"
#include "engine/scene/camera.h"

namespace engine {

/// Takes a picture of the scene through one camera, width x height pixels, as the drawing side can.
using SnapshotMaker = std::function<Image(const Camera& camera, int width, int height)>;

/// The drawing side says how it takes pictures, and none once it is gone.
void SetSnapshotMaker(SnapshotMaker maker);
/// None where nothing draws, as in tests without a window.
std::optional<Image> TakeSnapshot(const Camera& camera, int width, int height);

}  // namespace engine
