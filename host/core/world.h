#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/camera.h"
#include "host/core/class_ref.h"
#include "host/core/failures.h"
#include "host/core/singleton.h"

namespace Tavrin {

/// Where a camera goes in the host's stack, over the launcher's main camera. Any other number serves too.
enum class CameraSort : int {
    Background = 0,
    GameWorld = 1,
    OhterCamera1 = 2,
    OhterCamera2 = 3,
    OhterCamera3 = 4,
    OhterCamera4 = 5,
    OhterCamera5 = 6,
    UICamera = 999,
};

struct CameraSortData {
    int index = 0;
    engine::Ref<engine::Camera> camera;
};

class World;

/// Logic run once per fixed step of its world.
class ILogicSystem : public Instance {
public:
    virtual void Exexut(World& world) = 0;
    virtual void Dispose() {}
};

/// What the launcher shows: a main camera, the cameras it adds, logic systems run at the fixed step, and the
/// entities registered under its class name.
class World : public Instance, public std::enable_shared_from_this<World> {
public:
    ~World() override = default;

    virtual void Reload() {}
    /// Makes "Camera_" + the class name and takes it as the world's camera.
    virtual void Awake();
    virtual void Update() {}
    /// Runs each logic system in order; one that throws ends this step's systems.
    virtual void FixedUpdate();
    virtual void LateUpdate() {}
    /// Switch the scene objects of the world's entities on and off.
    virtual void Enable();
    virtual void Disable();
    /// Clears the entities, then disposes and drops the logic systems.
    virtual void Clear();
    /// Clears the entities and removes the world's cameras, which are destroyed.
    virtual void Dispose();

    /// The world's class name, under which its world and entities are kept.
    std::string name() const { return SimpleNameOf(typeid(*this)); }

    engine::Ref<engine::Camera> camera() const { return camera_; }
    void SetWorldMainCamera(engine::Ref<engine::Camera> camera, bool use_post_processing);
    void AddCamera(CameraSort sort, engine::Ref<engine::Camera> camera) {
        AddCamera(static_cast<int>(sort), camera);
    }
    void AddCamera(int sort, engine::Ref<engine::Camera> camera);
    /// Out of the world's list and the host stack for good; the camera is not destroyed.
    void RemoveCamera(engine::Ref<engine::Camera> camera);

    /// Throws NotImplementedException for a class that is no logic system.
    void LoadLogicSystem(const Class& type);
    template <class T>
    void LoadLogicSystem() {
        LoadLogicSystem(Class::Of<T>());
    }
    /// Drops every system of exactly that class, without disposing it; any other class drops nothing.
    void UnloadLogicSystem(const Class& type);
    template <class T>
    void UnloadLogicSystem() {
        UnloadLogicSystem(Class::Of<T>());
    }

    std::vector<engine::Ref<engine::Camera>> cameras;
    std::vector<std::shared_ptr<ILogicSystem>> _systems;
    /// Whether the world's camera asked for post-processing; the renderer has none to turn on.
    bool post_processing = false;

private:
    engine::Ref<engine::Camera> camera_;
};

/// The worlds by name, the current one, the host's camera stack, and the entry into a hosted sub game.
class WorldManager : public Singleton<WorldManager> {
public:
    /// Takes the scene's main camera, or makes one, as the base of the stack, and runs the current world
    /// from the frame pump.
    void Initialized();

    /// The world of that class, made, awakened and registered when there is none; it becomes current.
    std::shared_ptr<World> CreateWorld(const Class& type);
    template <class T>
    std::shared_ptr<T> CreateWorld() {
        return Cast<T>(CreateWorld(Class::Of<T>()));
    }
    std::shared_ptr<World> GetWorld(const std::string& name) const;
    /// None when absent; a cast failure when the world of that name is another class.
    template <class T>
    std::shared_ptr<T> GetWorld() const {
        return Cast<T>(GetWorld(SimpleNameOf<T>()));
    }
    void CloseWorld(const std::string& name);

    /// A camera of the same sort is destroyed; the newest holds the place.
    void AddCamera(int sort, engine::Ref<engine::Camera> camera);
    void RemoveCamera(engine::Ref<engine::Camera> camera);
    /// Takes the camera out of the stack only.
    void Unstack(engine::Ref<engine::Camera> camera);
    /// The cameras over the main one, from the lowest.
    std::vector<engine::Ref<engine::Camera>> Stacked() const;
    /// Out of the stack and its sort place, so that a later restacking leaves it out; not destroyed.
    void Forget(engine::Ref<engine::Camera> camera);

    /// Calls the sub game's entry, "Namespace.Class.Method", with the parameters as one array, then hands
    /// the screen over. A failure leaves everything as it was at that point, the wait window included.
    void EntrySubGame(int game_id, const std::string& entry, const Objects& parameters);
    void ExitSubGame();
    void EntrySubEmptyScene();

    std::shared_ptr<World> current;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<CameraSortData> sortDatas;
    std::map<std::string, std::shared_ptr<World>> worlds;

    static constexpr const char* kWaitText = "Please Waiting...";

private:
    template <class T>
    static std::shared_ptr<T> Cast(const std::shared_ptr<World>& world) {
        if (!world) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(world);
        if (!typed)
            throw InvalidCastException("the world " + world->name() + " is not a " + SimpleNameOf<T>());
        return typed;
    }
    void RestackOverlays();
    /// A step of the current world: what it throws is logged, and the next frame calls it again.
    void RunCurrent(void (World::*step)());
    void OnUpdateWorld();
    void OnLateUpdate();
    void OnFixedUpdate();
};

}  // namespace Tavrin
