#include "engine/scene/draw_list.h"

#include <algorithm>
#include <tuple>

#include "engine/core/world.h"

namespace engine {

std::vector<Drawing> ListDrawings(const Camera& camera) {
    if (camera.layers == 0) return {};
    return ListDrawings(camera, World::Current().FindComponents<Renderer>());
}

std::vector<Drawing> ListDrawings(const Camera& camera, const std::vector<Ref<Renderer>>& renderers) {
    std::vector<Drawing> drawings;
    if (camera.layers == 0) return drawings;
    const View view = camera.view();
    for (const Ref<Renderer>& renderer : renderers) {
        const bool on_layer = camera.layers & MaskOf(renderer->object().layer());
        if (!on_layer || !renderer->IsRunning() || renderer->material().alpha <= 0) continue;
        if (std::optional<Drawing> drawing = renderer->Describe(view))
            drawings.push_back(std::move(*drawing));
    }
    std::ranges::stable_sort(drawings, {}, [&](const Drawing& drawing) {
        const bool see_through = drawing.material.IsSeeThrough();
        const float distance = SquaredLength(drawing.centre - view.position);
        return std::tuple(see_through, drawing.material.order, see_through ? -distance : distance);
    });
    return drawings;
}

}  // namespace engine
