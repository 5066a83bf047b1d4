#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "host/core/class_ref.h"
#include "host/core/failures.h"
#include "host/core/singleton.h"
#include "host/core/world.h"

namespace Tavrin::Game {

enum class Visibility : std::int32_t { Actived = 0, Inactived = 1 };

/// A numbered handle that belongs to a world.
class Entity : public Instance {
public:
    Entity(std::int32_t guid, std::shared_ptr<Tavrin::World> owner) : guid_(guid) {
        world = std::move(owner);
    }

    std::int32_t guid() const { return guid_; }
    void Dispose() {
        visibility = Visibility::Inactived;
        world = nullptr;
    }

    Visibility visibility = Visibility::Actived;
    std::shared_ptr<Tavrin::World> world;

private:
    std::int32_t guid_;
};

/// A plain object on an entity, at most one per class, set up with the data it is added with.
class EntityComponent : public Instance {
public:
    virtual void Awake(const Objects& /*dataList*/) {}
    virtual void Dispose() {}

    std::shared_ptr<Entity> entity;
};

/// Leads from a scene object back to the entity it presents.
class EntityContext : public engine::Component {
public:
    std::shared_ptr<Entity> entity;
};

/// Binds an entity to a scene object: loaded from a template path through the resource section, or given.
/// Set-up data: the path or the object, then position, rotation in degrees and scale.
class TransformComponent : public EntityComponent {
public:
    void Awake(const Objects& dataList) override;
    /// Destroys the bound scene object.
    void Dispose() override;

    engine::Ref<engine::Object> transform() const { return gameObject; }
    engine::Vec3 position() const;
    void set_position(const engine::Vec3& position);
    /// Read back in 0..360.
    engine::Vec3 rotation() const;
    void set_rotation(const engine::Vec3& degrees);
    engine::Vec3 scale() const;
    void set_scale(const engine::Vec3& scale);

    engine::Ref<engine::Object> gameObject;
};

/// Every entity list, by world class name, and every component list, by entity guid.
class EntityManager : public Singleton<EntityManager> {
public:
    using Components = std::vector<std::shared_ptr<EntityComponent>>;

    /// A guid of 0 is replaced by a new one; a null world fails. Initial components are registered as they
    /// are: no entity is set on them and they are not awakened.
    std::shared_ptr<Entity> CreateEntity(const std::shared_ptr<Tavrin::World>& world, std::int32_t guid,
                                         const Components& components);
    bool ReleaseEntity(const std::string& world, std::int32_t guid);
    std::shared_ptr<Entity> GetEntity(const std::string& world, std::int32_t guid) const;
    /// Null for a world that never had an entity.
    std::optional<std::vector<std::shared_ptr<Entity>>> GetEntities(const std::string& world) const;
    void Clear(const std::string& world);

    /// The entity's one component of exactly that class, made when missing; set up with the data either way.
    std::shared_ptr<EntityComponent> AddComponent(const Class& type, const std::shared_ptr<Entity>& entity,
                                                  const Objects& dataList);
    std::shared_ptr<EntityComponent> GetComponent(const Class& type, const Entity& entity) const;
    std::optional<Components> GetComponents(const Entity& entity) const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents(const std::string& world) const {
        std::vector<std::shared_ptr<T>> found;
        const auto list = entitys.find(world);
        if (list == entitys.end()) return found;
        for (const auto& entity : list->second)
            if (auto component = std::static_pointer_cast<T>(GetComponent(Class::Of<T>(), *entity)))
                found.push_back(std::move(component));
        return found;
    }
    bool ReleaseComponent(const Entity& entity, const Class& type);
    void ClearComponent(const Entity& entity);
    bool HasComponent(const Entity& entity, const Class& type) const;

    std::map<std::string, std::vector<std::shared_ptr<Entity>>> entitys;
    std::map<std::int32_t, Components> components;
};

}  // namespace Tavrin::Game

namespace Tavrin {

/// The entity store's operations from an entity.
namespace EntityExtension {

inline bool HasComponent(const Game::Entity& entity, const Class& type) {
    return Game::EntityManager::instance().HasComponent(entity, type);
}
inline std::shared_ptr<Game::EntityComponent> AddComponent(const std::shared_ptr<Game::Entity>& entity,
                                                           const Class& type, const Objects& dataList = {}) {
    return Game::EntityManager::instance().AddComponent(type, entity, dataList);
}
inline std::shared_ptr<Game::EntityComponent> GetComponent(const Game::Entity& entity, const Class& type) {
    return Game::EntityManager::instance().GetComponent(type, entity);
}
inline bool DestroyComponent(const Game::Entity& entity, const Class& type) {
    return Game::EntityManager::instance().ReleaseComponent(entity, type);
}
template <class T>
bool HasComponent(const Game::Entity& entity) {
    return Game::EntityManager::instance().HasComponent(entity, Class::Of<T>());
}
template <class T>
std::shared_ptr<T> AddComponent(const std::shared_ptr<Game::Entity>& entity, const Objects& dataList = {}) {
    return std::static_pointer_cast<T>(
        Game::EntityManager::instance().AddComponent(Class::Of<T>(), entity, dataList));
}
template <class T>
std::shared_ptr<T> GetComponent(const Game::Entity& entity) {
    return std::static_pointer_cast<T>(Game::EntityManager::instance().GetComponent(Class::Of<T>(), entity));
}
template <class T>
bool DestroyComponent(const Game::Entity& entity) {
    return Game::EntityManager::instance().ReleaseComponent(entity, Class::Of<T>());
}
inline std::optional<Game::EntityManager::Components> GetComponents(const Game::Entity& entity) {
    return Game::EntityManager::instance().GetComponents(entity);
}
inline void ClearComponent(const Game::Entity& entity) {
    Game::EntityManager::instance().ClearComponent(entity);
}

}  // namespace EntityExtension

/// The entity store's operations from a world, which is known by its class name.
namespace WorldExtension {

inline std::shared_ptr<Game::Entity> NewEntity(const std::shared_ptr<World>& world,
                                               const Game::EntityManager::Components& components = {}) {
    return Game::EntityManager::instance().CreateEntity(world, 0, components);
}
inline std::shared_ptr<Game::Entity> NewEntity(const std::shared_ptr<World>& world, std::int32_t guid,
                                               const Game::EntityManager::Components& components = {}) {
    return Game::EntityManager::instance().CreateEntity(world, guid, components);
}
inline std::shared_ptr<Game::Entity> GetEntity(const World& world, std::int32_t guid) {
    return Game::EntityManager::instance().GetEntity(world.name(), guid);
}
inline std::optional<std::vector<std::shared_ptr<Game::Entity>>> GetEntities(const World& world) {
    return Game::EntityManager::instance().GetEntities(world.name());
}
inline void RemoveEntity(const World& world, std::int32_t guid) {
    Game::EntityManager::instance().ReleaseEntity(world.name(), guid);
}
template <class T>
std::vector<std::shared_ptr<T>> GetComponents(const World& world) {
    return Game::EntityManager::instance().GetComponents<T>(world.name());
}

}  // namespace WorldExtension
}  // namespace Tavrin
