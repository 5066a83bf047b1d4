#pragma once

#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/renderer.h"

namespace engine {

/// What the camera sees, in the order to draw it: solid things near to far, so that hidden pixels are
/// skipped, then see-through ones by their material's order and far to near.
std::vector<Drawing> ListDrawings(const Camera& camera);
/// The same, of these renderers alone.
std::vector<Drawing> ListDrawings(const Camera& camera, const std::vector<Ref<Renderer>>& renderers);

}  // namespace engine
