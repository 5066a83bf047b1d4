/*
 * Picks the light that applies to the scene and reads its settings from data.
 */
#include "engine/scene/lighting.h"

#include "engine/core/data.h"
#include "engine/core/world.h"

namespace engine {

Light Lighting::Current() { return Current(World::Current().FindComponents<Lighting>()); }

Light Lighting::Current(const std::vector<Ref<Lighting>>& lightings) {
    // The order of the list decides between several running ones; their lights are never blended.
    // The caller gets a copy, so changing it leaves the component as it was.
    for (const Ref<Lighting>& lighting : lightings) {
        if (lighting->IsRunning()) return lighting->light;
    }
    return {};
}

void Lighting::Load(const Data& data) {
    data.Read("sun_angles", light.sun_angles);
    data.Read("sun", light.sun);
    data.Read("ambient", light.ambient);
    data.Read("bounce", light.bounce);
    data.Read("rim", light.rim);
    data.Read("fog", light.fog);
    data.Read("fog_range", light.fog_range);
}

}  // namespace engine
