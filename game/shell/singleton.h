#pragma once

#include <memory>
#include <string_view>

#include "engine/core/launch_resets.h"
#include "engine/core/world.h"
#include "game/shell/engine_names.h"

namespace game {

/// The object that every scene singleton hangs under.
inline constexpr std::string_view kSingletonRootName = "SceneSingleton";

/// That object, created when there is none. It outlives scene loads.
Object& SingletonRoot();

/// Base of the managers that are components.
template <class T>
class SceneSingleton : public Component {
public:
    /// Creates the manager when there is none. Code that may run during shutdown goes through LuaHelper
    /// instead.
    static T& Instance() {
        // A new launch looks for the manager again, in its own world.
        [[maybe_unused]] static const bool kReset =
            engine::LaunchResets::Add(engine::TypeName(typeid(T)), [] { m_Instance = {}; });
        if (m_Instance) return *m_Instance;
        if (const auto found = engine::World::Current().FindComponents<T>(); !found.empty()) {
            m_Instance = found.front();
            return *m_Instance;
        }
        Object& holder = Object::Create("Singleton of " + engine::TypeName(typeid(T)), SingletonRoot());
        T& created = holder.AddComponent<T>();
        m_Instance = created;
        static_cast<SceneSingleton&>(created).Init();
        return created;
    }

protected:
    /// Runs once `Instance` has created the manager, but not for one that it found in the scene.
    virtual void Init() {}

private:
    static inline Ref<T> m_Instance;
};

/// Base of plain objects that exist once, and outlive leaving the game.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() {
        if (!_instance) {
            _instance = std::make_unique<T>();
            // A new launch makes the object afresh.
            [[maybe_unused]] static const bool kReset =
                engine::LaunchResets::Add(engine::TypeName(typeid(T)), [] { _instance.reset(); });
            engine::LaunchResets::Remade();
        }
        return *_instance;
    }

    /// Destroys the instance; the next access makes a fresh one.
    virtual void Dispose() { _instance.reset(); }

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace game
