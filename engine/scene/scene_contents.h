#pragma once

#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/lighting.h"
#include "engine/scene/renderer.h"

namespace engine {

/// What a frame is drawn from, found in one walk of the object tree: every active renderer, camera and
/// lighting, in tree order.
struct SceneContents {
    static SceneContents Gather();

    std::vector<Ref<Renderer>> renderers;
    std::vector<Ref<Camera>> cameras;
    std::vector<Ref<Lighting>> lightings;
};

}  // namespace engine
