/*
 * Takes effects from the resource manager's pool and returns them, with an empty reference
 * standing for failure, and poses objects under a parent.
 */
#include "game/battle_view/models/pooled_effects.h"

#include "game/battle_view/models/optional_content.h"
#include "game/shell/lua_helper.h"
#include "game/shell/resource_manager.h"

namespace game {

Ref<Object> TakeEffect(const std::string& name, bool is_low) {
    if (name.empty()) return nullptr;
    // Passes a pointer because a reference has no empty value for OrNothing to fall back on.
    return OrNothing([&] { return &LuaHelper::GetResManager()->CreateEffect(name, is_low); });
}

void ReleaseEffect(Ref<Object> effect, float seconds) {
    const Ref<ResourceManager> resources = LuaHelper::GetResManager();
    if (effect && resources) resources->DeleteEffect(effect, seconds);
}

Ref<Object> UnitRoot() { return LuaHelper::GetResManager()->UnitRoot(); }

void Place(Object& object, Ref<Object> parent, const Vec3& position, float yaw, float scale) {
    // The parent comes first, since the local values below are measured against it.
    object.SetParent(parent);
    object.SetLocalPosition(position);
    object.SetLocalEulerAngles({0, yaw, 0});
    object.SetLocalScale(Vec3(scale));
}

}  // namespace game
