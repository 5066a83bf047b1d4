/*
 * Looks the singletons' root up by name in the current world on each call, so no reference is
 * kept.
 */
#include "game/shell/singleton.h"

namespace game {

Object& SingletonRoot() {
    if (const Ref<Object> found = engine::World::Current().FindByName(kSingletonRootName)) return *found;
    Object& root = Object::Create(std::string(kSingletonRootName));
    root.KeepAcrossScenes();
    return root;
}

}  // namespace game
