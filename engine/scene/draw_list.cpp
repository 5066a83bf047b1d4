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
    // Room for every renderer, tens of kilobytes held for a moment, rather than moving the drawings each time
    // the list outgrows its room.
    drawings.reserve(renderers.size());
    const View view = camera.view();
    for (const Ref<Renderer>& renderer : renderers) {
        const bool on_layer = camera.layers & MaskOf(renderer->object().layer());
        if (!on_layer || !renderer->IsRunning() || renderer->material().alpha <= 0) continue;
        if (std::optional<Drawing> drawing = renderer->Describe(view))
            drawings.push_back(std::move(*drawing));
    }
    // Sorted by keys worked out once each, and then moved once: a drawing is large to move about.
    struct Place {
        std::tuple<bool, int, float> key;
        size_t index;
    };
    std::vector<Place> places;
    places.reserve(drawings.size());
    for (size_t i = 0; i < drawings.size(); ++i) {
        const Drawing& drawing = drawings[i];
        const bool see_through = drawing.material.IsSeeThrough();
        const float distance = SquaredLength(drawing.centre - view.position);
        places.push_back({{see_through, drawing.material.order, see_through ? -distance : distance}, i});
    }
    std::ranges::stable_sort(places, {}, &Place::key);
    std::vector<Drawing> sorted;
    sorted.reserve(drawings.size());
    for (const Place& place : places) sorted.push_back(std::move(drawings[place.index]));
    return sorted;
}

}  // namespace engine
