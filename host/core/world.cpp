/*
 * Keeps worlds by name, runs the steps of the current one, and stacks the worlds' overlay cameras
 * above one main camera. CreateWorld wakes a new world, whose camera passes through
 * World::AddCamera into the manager's sorted list, from which RestackOverlays sets depth and
 * visibility. The update callbacks registered by Initialized reach the current world through
 * RunCurrent. World::Clear empties a world that stays registered, while CloseWorld unregisters it
 * and disposes of its cameras. Entering a sub-game clears the current world and turns the main
 * camera off; leaving turns it on again and reloads.
 */
#include "host/core/world.h"

#include <algorithm>

#include "engine/scene/audio_source.h"
#include "host/core/assembly_extension.h"
#include "host/core/client_console.h"
#include "host/core/client_tools.h"
#include "host/core/client_window.h"
#include "host/core/entity_manager.h"

namespace Tavrin {

void World::Awake() {
    engine::Object& holder = engine::Object::Create("Camera_" + name());
    SetWorldMainCamera(&holder.AddComponent<engine::Camera>(), true);
}

// The camera must not be null: it is used here before AddCamera makes its own check.
void World::SetWorldMainCamera(engine::Ref<engine::Camera> camera, bool use_post_processing) {
    camera_ = camera;
    camera->layers = engine::MaskOf(engine::Layer::kDefault);
    camera->overlay = true;
    post_processing = use_post_processing;
    AddCamera(CameraSort::GameWorld, camera);
    camera->object().KeepAcrossScenes();
}

void World::AddCamera(int sort, engine::Ref<engine::Camera> camera) {
    if (!camera) {
        Client::Console::WriteLine("not camera");
        return;
    }
    cameras.push_back(camera);
    WorldManager::instance().AddCamera(sort, camera);
}

// The camera's object survives, switched off and out of the stack; WorldManager::RemoveCamera is
// the one that destroys it.
void World::RemoveCamera(engine::Ref<engine::Camera> camera) {
    std::erase(cameras, camera);
    WorldManager::instance().Forget(camera);
}

// Throws when the class cannot be made or is no ILogicSystem, leaving the list as it was. Loading
// a class twice gives two systems, and both run.
void World::LoadLogicSystem(const Class& type) {
    auto system = type.make ? std::dynamic_pointer_cast<ILogicSystem>(type.make()) : nullptr;
    if (!system) throw NotImplementedException("ILogicSystem");
    _systems.push_back(std::move(system));
}

void World::UnloadLogicSystem(const Class& type) {
    // Matches the exact class, so a system of a derived class stays, while duplicates of the class
    // all go.
    std::erase_if(_systems, [&](const auto& system) { return IsExactly(*system, type); });
}

void World::FixedUpdate() {
    // The copy lets a system load, unload or clear systems during the step without upsetting the
    // loop, and keeps each one alive until it ends. A system loaded meanwhile first runs in the
    // next step.
    const auto systems = _systems;
    for (const auto& system : systems) {
        try {
            system->Exexut(*this);
        } catch (...) {
            Client::Console::WriteLine(std::current_exception());
            // Passing the exception on ends the step, so the systems after this one do not run in
            // it.
            throw;
        }
    }
}

void World::Enable() {
    for (const auto& binding : WorldExtension::GetComponents<Game::TransformComponent>(*this))
        if (binding->gameObject) binding->gameObject->SetActive(true);
}

void World::Disable() {
    for (const auto& binding : WorldExtension::GetComponents<Game::TransformComponent>(*this))
        if (binding->gameObject) binding->gameObject->SetActive(false);
}

void World::Clear() {
    Game::EntityManager::instance().Clear(name());
    // Taken out of the member first, so a Dispose that changes the world's systems does not
    // disturb this loop. The cameras are left alone, and the world can load systems again.
    const auto systems = std::move(_systems);
    _systems.clear();
    for (const auto& system : systems) system->Dispose();
}

void World::Dispose() {
    Game::EntityManager::instance().Clear(name());
    const auto own = std::move(cameras);
    cameras.clear();
    for (const auto& added : own) WorldManager::instance().RemoveCamera(added);
    camera_ = nullptr;
}

void WorldManager::Initialized() {
    mainCamera = engine::Camera::Main();
    if (!mainCamera) {
        engine::Object& holder = engine::Object::Create("Main Camera");
        holder.SetTag("MainCamera");
        mainCamera = &holder.AddComponent<engine::Camera>();
    }
    mainCamera->overlay = false;
    mainCamera->object().KeepAcrossScenes();
    Client::Tools::AddUpdate({this, &WorldManager::OnUpdateWorld});
    Client::Tools::LateUpdate({this, &WorldManager::OnLateUpdate});
    Client::Tools::AddFixedUpdate({this, &WorldManager::OnFixedUpdate});
}

// Worlds are keyed by the class's short name, so a second call with that name returns the first
// world and makes it current without another Awake.
std::shared_ptr<World> WorldManager::CreateWorld(const Class& type) {
    if (const auto known = worlds.find(type.name); known != worlds.end()) {
        current = known->second;
        return current;
    }
    if (!type.make) throw std::invalid_argument("No parameterless constructor defined for " + type.fullName);
    auto world = std::dynamic_pointer_cast<World>(type.make());
    if (!world) throw InvalidCastException(type.fullName + " is not a World");
    world->Awake();
    // Registered only after Awake, so a world whose Awake throws is never found by name and the
    // previous one stays current.
    worlds[type.name] = world;
    current = world;
    return world;
}

std::shared_ptr<World> WorldManager::GetWorld(const std::string& name) const {
    const auto found = worlds.find(name);
    return found == worlds.end() ? nullptr : found->second;
}

void WorldManager::CloseWorld(const std::string& name) {
    const auto found = worlds.find(name);
    if (found == worlds.end()) return;
    // Keeps the world alive through Dispose, since erasing the entry may drop the last other
    // reference.
    const std::shared_ptr<World> world = found->second;
    worlds.erase(found);
    world->Dispose();
    if (current == world) current = nullptr;
}

void WorldManager::AddCamera(int sort, engine::Ref<engine::Camera> camera) {
    if (!camera) {
        Client::Console::WriteLine("not camera");
        return;
    }
    // Each sort holds one camera: a different one already there is switched off and destroyed with
    // its object. A new world's main camera thus replaces that of the world before, as both use
    // CameraSort::GameWorld.
    std::erase_if(sortDatas, [&](const CameraSortData& entry) {
        if (entry.index != sort || !entry.camera || entry.camera == camera) return false;
        Unstack(entry.camera);
        entry.camera->object().DestroyNow();
        return true;
    });
    // Drops dead entries and the camera's own earlier one, so adding a camera again moves it to
    // the new sort instead of listing it twice.
    std::erase_if(sortDatas,
                  [&](const CameraSortData& entry) { return !entry.camera || entry.camera == camera; });
    camera->overlay = true;
    sortDatas.push_back({sort, camera});
    std::ranges::stable_sort(sortDatas, {}, &CameraSortData::index);
    RestackOverlays();
    // The launcher keeps a single listener.
    if (const auto listener = camera->object().GetComponent<engine::AudioListener>()) listener->Remove();
}

// Destroys the camera's object even when the camera is not in the list. The others keep their
// depths, as a gap does not change their order: removing the middle of 1, 2, 3 leaves 1 and 3.
void WorldManager::RemoveCamera(engine::Ref<engine::Camera> camera) {
    if (!camera) return;
    Unstack(camera);
    const auto found = std::ranges::find(sortDatas, camera, &CameraSortData::camera);
    if (found != sortDatas.end()) sortDatas.erase(found);
    camera->object().DestroyNow();
}

void WorldManager::Forget(engine::Ref<engine::Camera> camera) {
    Unstack(camera);
    std::erase_if(sortDatas, [&](const CameraSortData& entry) { return entry.camera == camera; });
}

void WorldManager::Unstack(engine::Ref<engine::Camera> camera) {
    // An overlay outside the stack draws nothing.
    if (camera) camera->SetEnabled(false);
}

// Depth follows the place in the list, not the sort value: with the main camera at depth 0, sorts
// 5 and 20 get depths 1 and 2. Must run again whenever the main camera is turned on or off, and it
// overrides an overlay's own enabled state.
void WorldManager::RestackOverlays() {
    // The stack draws in depth order just above the main camera, and only while the main camera is on.
    const bool shown = !mainCamera || mainCamera->object().active_in_hierarchy();
    const float base = mainCamera ? mainCamera->depth : 0;
    for (std::size_t i = 0; i < sortDatas.size(); ++i) {
        const engine::Ref<engine::Camera>& camera = sortDatas[i].camera;
        if (!camera) continue;
        camera->depth = base + 1 + static_cast<float>(i);
        camera->SetEnabled(shown);
    }
}

// Lists the enabled overlays from bottom to top, the order in which the list is sorted.
std::vector<engine::Ref<engine::Camera>> WorldManager::Stacked() const {
    std::vector<engine::Ref<engine::Camera>> stacked;
    for (const CameraSortData& entry : sortDatas)
        if (entry.camera && entry.camera->enabled()) stacked.push_back(entry.camera);
    return stacked;
}

void WorldManager::EntrySubGame(int /*game_id*/, const std::string& entry, const Objects& parameters) {
    Client::Window::Wait(kWaitText);
    const std::size_t dot = entry.rfind('.');
    if (dot == std::string::npos) throw std::invalid_argument("the entry names no method: " + entry);
    // Splits at the last dot: "A.B.Run" gives the class "A.B" and the method "Run".
    const std::string type_name = entry.substr(0, dot), method_name = entry.substr(dot + 1);
    const TypeInfo* type = AssemblyExtension::GetTypeWithFullName(type_name);
    if (!type) throw std::invalid_argument("no loaded class " + type_name);
    if (!type->factory) throw std::invalid_argument("No parameterless constructor defined for " + type_name);
    // The instance is discarded; only the effects of constructing it remain.
    type->factory();
    const auto method = type->methods.find(method_name);
    if (method == type->methods.end()) throw std::invalid_argument("no static method " + entry);
    method->second(parameters);
    // Reached only when the method returns, so a failed entry leaves the world's content in place.
    // `current` is read after the call, so a world that the method made current is the one
    // cleared.
    if (current) current->Clear();
    if (mainCamera) mainCamera->object().SetActive(false);
    // Has to follow the change above, because it reads whether the main camera is active to hide
    // the overlays.
    RestackOverlays();
    Client::Window::ClearView();
}

void WorldManager::ExitSubGame() {
    if (mainCamera) mainCamera->object().SetActive(true);
    RestackOverlays();
    if (current) current->Reload();
}

void WorldManager::EntrySubEmptyScene() {
    if (current) current->Clear();
    // This may be the current world itself, in which case no world is current afterwards.
    CloseWorld("SpaceWorld");
    Client::Window::ClearView();
}

// Only the current world is stepped; the other registered ones stand still until CreateWorld makes
// them current again.
void WorldManager::RunCurrent(void (World::*step)()) {
    // Held for the step, which may close the world.
    const std::shared_ptr<World> world = current;
    if (!world) return;
    Client::Console::Guarded([&] { (world.get()->*step)(); });
}

void WorldManager::OnUpdateWorld() { RunCurrent(&World::Update); }
void WorldManager::OnLateUpdate() { RunCurrent(&World::LateUpdate); }
void WorldManager::OnFixedUpdate() { RunCurrent(&World::FixedUpdate); }

}  // namespace Tavrin
