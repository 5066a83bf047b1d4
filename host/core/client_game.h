#pragma once

#include <memory>
#include <string>

#include "host/core/world.h"

/// Worlds, the host's camera stack and hosted sub games.
namespace Tavrin::Client::Game {

inline void Initialized() { WorldManager::instance().Initialized(); }
/// Enters the sub game by its entry "Namespace.Class.Method", which receives the parameters as one array.
inline void LoadSubGame(int game_id, const std::string& entry, const Objects& parameters) {
    WorldManager::instance().EntrySubGame(game_id, entry, parameters);
}
inline void UnloadSubGame() { WorldManager::instance().ExitSubGame(); }
inline void AddGlobalCamera(int sort, engine::Ref<engine::Camera> camera) {
    WorldManager::instance().AddCamera(sort, camera);
}
inline void AddGlobalCamera(CameraSort sort, engine::Ref<engine::Camera> camera) {
    AddGlobalCamera(static_cast<int>(sort), camera);
}
inline void RemoveGlobalCamera(engine::Ref<engine::Camera> camera) {
    WorldManager::instance().RemoveCamera(camera);
}
inline std::shared_ptr<World> CreateWorld(const Class& type) {
    return WorldManager::instance().CreateWorld(type);
}
template <class T>
std::shared_ptr<T> CreateWorld() {
    return WorldManager::instance().CreateWorld<T>();
}
inline std::shared_ptr<World> GetWorld(const std::string& name) {
    return WorldManager::instance().GetWorld(name);
}
template <class T>
std::shared_ptr<T> GetWorld() {
    return WorldManager::instance().GetWorld<T>();
}
inline void CloseWorld(const std::string& name) { WorldManager::instance().CloseWorld(name); }
inline void EntrySubEmptyScene() { WorldManager::instance().EntrySubEmptyScene(); }

}  // namespace Tavrin::Client::Game
