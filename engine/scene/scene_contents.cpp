/*
 * Walks the current world's roots in order and sorts the components it meets into the lists that a
 * frame is drawn from.
 */
#include "engine/scene/scene_contents.h"

#include "engine/core/component_cast.h"
#include "engine/core/world.h"

namespace engine {

SceneContents SceneContents::Gather() {
    SceneContents contents;
    const World& world = World::Current();
    for (int i = 0; i < world.root_count(); ++i) {
        world.root(i).VisitGathered([&](const Object& object) {
            for (int j = 0; j < object.component_count(); ++j) {
                Component* component = &object.component(j);
                if (!component->gathered()) continue;
                // The casts are tried in turn, so a component enters at most one list, and one
                // that is none of the three is passed over.
                if (auto* renderer = ComponentCast<Renderer>(component)) {
                    contents.renderers.emplace_back(renderer);
                } else if (auto* camera = ComponentCast<Camera>(component)) {
                    contents.cameras.emplace_back(camera);
                } else if (auto* lighting = ComponentCast<Lighting>(component)) {
                    contents.lightings.emplace_back(lighting);
                }
            }
        });
    }
    return contents;
}

}  // namespace engine
