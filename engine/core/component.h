#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class CloneMap;
class Data;
class Object;

/// A piece of behaviour on an Object. Add one with Object::AddComponent.
///
/// A type that templates can name declares `static constexpr std::string_view kTypeName`, overrides Load and
/// is registered with Templates::Register. Cloning copies such a component with its copy constructor and then
/// calls Remap; a component of any other type is added to the clone afresh.
class Component : public Tracked {
public:
    virtual ~Component() = default;

    /// Not yet set inside the constructor: do the setting up in OnCreate.
    Object& object() const { return *object_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Alive, enabled and on an object that is active in the hierarchy: it gets updates.
    bool IsRunning() const { return running_; }

    /// Takes the component off its object, with the same timing as Object::Destroy.
    void Remove();

    /// Runs the routine to its first wait. It goes on while the object is inactive and dies with the
    /// component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Reads the template's settings. The whole tree and its components exist by now, so paths can be looked
    /// up, but this runs once, on the dormant prototype: it must touch nothing outside that tree.
    virtual void Load(const Data& /*data*/) {}

    /// On the prototype, once every component of the template has been loaded.
    virtual void Validate() {}

    /// Points the copy's references at the copied tree: `map.Apply(bone_)`.
    virtual void Remap(const CloneMap& /*map*/) {}

    /// Lets an animation drive a named value (a number is in x). False if there is no such property.
    virtual bool SetProperty(std::string_view /*name*/, const Vec4& /*value*/) { return false; }

    /// True for the kinds that each frame's walk for what is shown looks for (what is drawn, the cameras, the
    /// light), so that the walk passes by the subtrees that hold none: see Object::VisitGathered. Fixed for
    /// each type.
    virtual bool gathered() const { return false; }

protected:
    Component() = default;
    Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    /// Inside AddComponent or Instantiate, active or not.
    virtual void OnCreate() {}
    /// Whenever IsRunning changes, the first time right after OnCreate.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first update.
    virtual void OnStart() {}
    /// At frame end, or inside DestroyNow. Refs into the tree that is being destroyed work here.
    virtual void OnDestroy() {}

private:
    friend class Graveyard;
    friend class Object;
    friend class UpdateList;
    friend class World;

    // The per-frame hooks, in frame order. Reaching one of these defaults takes the component off that hook's
    // list, so a component pays only for those it overrides.
    virtual void OnFixedUpdate() { hook_unused_ = true; }
    virtual void OnUpdate() { hook_unused_ = true; }
    virtual void OnAnimate() { hook_unused_ = true; }
    virtual void OnLateUpdate() { hook_unused_ = true; }

    /// Components with a lower order get each per-frame hook first; equal ones go in order of starting.
    virtual int update_order() const { return 0; }

    void Create();
    void RefreshRunning();
    void Finalize();

    Object* object_ = nullptr;
    std::unique_ptr<Component> (*copy_)(const Component&) = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;
    bool told_running_ = false;
    bool start_queued_ = false;
    bool hook_unused_ = false;
};

/// Which copy each object and component of a cloned tree became.
class CloneMap {
public:
    /// A reference to something outside the tree is left as it is.
    template <class T>
    void Apply(Ref<T>& ref) const {
        const auto found = copies_.find(ref.get());
        if (found != copies_.end()) ref = static_cast<T*>(found->second);
    }

private:
    friend class Object;
    std::unordered_map<const Tracked*, Tracked*> copies_;
};

/// A member that a clone starts without: a handler, a cache, a running state.
template <class T>
struct NotCloned : T {
    using T::T;
    using T::operator=;
    NotCloned() = default;
    NotCloned(const NotCloned&) : T() {}
    NotCloned& operator=(const NotCloned&) = default;
};

}  // namespace engine
