#include "host/core/entity_manager.h"

#include <algorithm>

#include "host/core/asset_loader.h"
#include "host/core/extension.h"
#include "host/core/runnable_manager.h"

namespace Tavrin::Game {
namespace {

/// The hash of a fresh GUID: its four 32-bit words XORed.
std::int32_t GuidHash() {
    const std::string text = Execute::NewGuidText();
    std::string digits;
    for (const char c : text)
        if (c != '-') digits += c;
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < digits.size(); i += 8)
        hash ^= static_cast<std::uint32_t>(std::stoul(digits.substr(i, 8), nullptr, 16));
    return static_cast<std::int32_t>(hash);
}

template <class List>
auto FindExactly(List& list, const Class& type) {
    return std::ranges::find_if(list, [&](const auto& component) { return IsExactly(*component, type); });
}

}  // namespace

std::shared_ptr<Entity> EntityManager::CreateEntity(const std::shared_ptr<Tavrin::World>& world,
                                                    std::int32_t guid, const Components& initial) {
    if (!world) throw NullReferenceException("no world for the entity");
    auto& list = entitys[world->name()];
    // A new guid is never 0 and never one that already has components.
    if (guid == 0) {
        do guid = GuidHash();
        while (guid == 0 || components.contains(guid));
    }
    auto entity = std::make_shared<Entity>(guid, world);
    // Under a guid that has parts already, as an earlier entity of that guid may, the given ones join them:
    // the parts there stay set up and stay the store's to dispose, and each class keeps the part it has.
    if (!initial.empty()) {
        auto& parts = components[guid];
        for (const auto& component : initial) {
            if (!component) continue;
            const EntityComponent& given = *component;
            const bool taken = std::ranges::any_of(parts, [&](const auto& part) {
                const EntityComponent& held = *part;
                return typeid(held) == typeid(given);
            });
            if (!taken) parts.push_back(component);
        }
    }
    list.push_back(entity);
    return entity;
}

bool EntityManager::ReleaseEntity(const std::string& world, std::int32_t guid) {
    const auto list = entitys.find(world);
    if (list == entitys.end()) return false;
    const auto found =
        std::ranges::find_if(list->second, [&](const auto& entity) { return entity->guid() == guid; });
    if (found == list->second.end()) return false;
    const std::shared_ptr<Entity> entity = *found;
    ClearComponent(*entity);
    std::erase(list->second, entity);
    return true;
}

std::shared_ptr<Entity> EntityManager::GetEntity(const std::string& world, std::int32_t guid) const {
    const auto list = entitys.find(world);
    if (list == entitys.end()) return nullptr;
    for (const auto& entity : list->second)
        if (entity->guid() == guid) return entity;
    return nullptr;
}

std::optional<std::vector<std::shared_ptr<Entity>>> EntityManager::GetEntities(
    const std::string& world) const {
    const auto list = entitys.find(world);
    if (list == entitys.end()) return std::nullopt;
    return list->second;
}

void EntityManager::Clear(const std::string& world) {
    const auto list = entitys.find(world);
    if (list == entitys.end()) return;
    const auto entities = list->second;
    for (const auto& entity : entities) ClearComponent(*entity);
    list->second.clear();
}

std::shared_ptr<EntityComponent> EntityManager::AddComponent(const Class& type,
                                                             const std::shared_ptr<Entity>& entity,
                                                             const Objects& dataList) {
    if (!entity) throw NullReferenceException("no entity for the " + type.fullName);
    auto& list = components[entity->guid()];
    std::shared_ptr<EntityComponent> component;
    if (const auto found = FindExactly(list, type); found != list.end()) {
        component = *found;
    } else {
        if (!type.make)
            throw std::invalid_argument("No parameterless constructor defined for " + type.fullName);
        component = std::dynamic_pointer_cast<EntityComponent>(type.make());
        if (!component) throw InvalidCastException(type.fullName + " is not an EntityComponent");
        list.push_back(component);
    }
    component->entity = entity;
    component->Awake(dataList);
    return component;
}

std::shared_ptr<EntityComponent> EntityManager::GetComponent(const Class& type, const Entity& entity) const {
    const auto list = components.find(entity.guid());
    if (list == components.end()) return nullptr;
    const auto found = FindExactly(list->second, type);
    return found == list->second.end() ? nullptr : *found;
}

std::optional<EntityManager::Components> EntityManager::GetComponents(const Entity& entity) const {
    const auto list = components.find(entity.guid());
    if (list == components.end()) return std::nullopt;
    return list->second;
}

bool EntityManager::ReleaseComponent(const Entity& entity, const Class& type) {
    const auto list = components.find(entity.guid());
    if (list == components.end()) return false;
    const auto found = FindExactly(list->second, type);
    if (found == list->second.end()) return false;
    const std::shared_ptr<EntityComponent> component = *found;
    list->second.erase(found);
    component->Dispose();
    return true;
}

void EntityManager::ClearComponent(const Entity& entity) {
    const auto list = components.find(entity.guid());
    if (list == components.end()) return;
    const Components released = std::move(list->second);
    list->second.clear();
    for (const auto& component : released) component->Dispose();
}

bool EntityManager::HasComponent(const Entity& entity, const Class& type) const {
    return GetComponent(type, entity) != nullptr;
}

void TransformComponent::Awake(const Objects& dataList) {
    const std::string path = Extension::GetAndCast<std::string>(dataList, std::size_t{0});
    if (path.empty()) {
        gameObject = Extension::GetAndCast<engine::Ref<engine::Object>>(dataList, std::size_t{0});
    } else {
        gameObject = Client::Loader::LoadSceneObject(path);
    }
    if (!gameObject) throw std::invalid_argument("the entity's scene object is missing");
    gameObject->GetOrAddComponent<EntityContext>().entity = entity;
    set_position(Extension::CastOrDefault<engine::Vec3>(dataList, 1, engine::Vec3(0)));
    set_rotation(Extension::CastOrDefault<engine::Vec3>(dataList, 2, engine::Vec3(0)));
    set_scale(Extension::CastOrDefault<engine::Vec3>(dataList, 3, engine::Vec3(1)));
}

void TransformComponent::Dispose() {
    if (gameObject) gameObject->DestroyNow();
}

engine::Vec3 TransformComponent::position() const { return gameObject->position(); }
void TransformComponent::set_position(const engine::Vec3& position) { gameObject->SetPosition(position); }
engine::Vec3 TransformComponent::rotation() const { return gameObject->euler_angles(); }
void TransformComponent::set_rotation(const engine::Vec3& degrees) { gameObject->SetEulerAngles(degrees); }
engine::Vec3 TransformComponent::scale() const { return gameObject->local_scale(); }
void TransformComponent::set_scale(const engine::Vec3& scale) { gameObject->SetLocalScale(scale); }

}  // namespace Tavrin::Game
