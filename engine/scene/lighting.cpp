#include "engine/scene/lighting.h"

#include "engine/core/data.h"
#include "engine/core/world.h"

namespace engine {

Light Lighting::Current() {
    for (const Ref<Lighting>& lighting : World::Current().FindComponents<Lighting>()) {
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
