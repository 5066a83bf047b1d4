#include "engine/scene/scene_contents.h"

#include "engine/core/world.h"

namespace engine {

SceneContents SceneContents::Gather() {
    SceneContents contents;
    for (const Ref<Component>& component : World::Current().FindComponents<Component>()) {
        if (auto* renderer = dynamic_cast<Renderer*>(component.get())) {
            contents.renderers.emplace_back(renderer);
        } else if (auto* camera = dynamic_cast<Camera*>(component.get())) {
            contents.cameras.emplace_back(camera);
        } else if (auto* lighting = dynamic_cast<Lighting*>(component.get())) {
            contents.lightings.emplace_back(lighting);
        }
    }
    return contents;
}

}  // namespace engine
