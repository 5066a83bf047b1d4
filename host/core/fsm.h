#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ref.h"
#include "host/core/datable.h"
#include "host/core/entity_manager.h"

namespace engine {
class Animator;
}

namespace Tavrin::Game {

/// One named state of an entity's machine.
class FSMState : public IDatable {
public:
    explicit FSMState(std::string name) : name_(std::move(name)) {}

    void Dispose() override {}
    std::string name() const override { return name_; }
    /// Once, when registered in a machine.
    virtual void Awake(const std::shared_ptr<Entity>& /*entity*/) {}
    /// On becoming current.
    virtual void Execut() {}
    /// On being left by a switch.
    virtual void Exit() {}

private:
    std::string name_;
};

/// Holds the animator flag of its own name up while it is current.
class AnimatorFlagState : public FSMState {
public:
    using FSMState::FSMState;
    void Awake(const std::shared_ptr<Entity>& entity) override;
    void Execut() override;
    void Exit() override;

    engine::Ref<engine::Animator> animator;
};

/// Standing.
class NoneState final : public AnimatorFlagState {
public:
    using AnimatorFlagState::AnimatorFlagState;
};

/// Running. Not the task model's run state.
class RunState final : public AnimatorFlagState {
public:
    using AnimatorFlagState::AnimatorFlagState;
};

/// A finite-state machine: named states, one of them current.
class FSMEntry {
public:
    explicit FSMEntry(std::shared_ptr<Entity> entity) : entity(std::move(entity)) {}

    bool HasState(const std::string& name) const;
    bool HasState(const Class& type) const;
    /// By the state's class, not by the instance.
    bool HasState(const FSMState& state) const;
    /// False, and no Awake, when the name is taken.
    bool Register(std::shared_ptr<FSMState> state);
    /// Null for a class that is not a state or whose name is taken; a class without a parameterless
    /// constructor fails, leaving the machine as it was.
    std::shared_ptr<FSMState> Register(const Class& type);
    /// Neither Exit nor Dispose: a current state stays current.
    void Unregister(const Class& type);
    void Unregister(const std::string& name);
    void Unregister(const std::shared_ptr<FSMState>& state);
    std::shared_ptr<FSMState> GetState(const std::string& name) const;
    std::shared_ptr<FSMState> GetState(const Class& type) const;

    void Switch(const std::string& name);
    /// True when it switched.
    bool Switch(const Class& type);
    void Dispose();

    template <class T>
    bool HasState() const {
        return HasState(Class::Of<T>());
    }
    /// Null for a class that is not a state.
    template <class T>
    std::shared_ptr<T> Register() {
        if constexpr (std::derived_from<T, FSMState>)
            return std::static_pointer_cast<T>(Register(Class::Of<T>()));
        else
            return nullptr;
    }
    template <class T>
    void Unregister() {
        Unregister(Class::Of<T>());
    }
    template <class T>
    std::shared_ptr<T> GetState() const {
        return std::static_pointer_cast<T>(GetState(Class::Of<T>()));
    }

    std::shared_ptr<Entity> entity;
    std::vector<std::shared_ptr<FSMState>> states;
    std::shared_ptr<FSMState> current;
    std::optional<std::type_index> currentType;

private:
    void Enter(const std::shared_ptr<FSMState>& state, std::type_index type);

    /// The state being left by a switch under way.
    std::shared_ptr<FSMState> leaving_;
};

/// An entity's state machine. Set-up data: states, and classes of states to make.
class FSMComponent : public EntityComponent {
public:
    void Awake(const Objects& dataList) override;
    void Dispose() override;

    bool HasState(const std::string& name) const { return Entry().HasState(name); }
    bool HasState(const Class& type) const { return Entry().HasState(type); }
    bool HasState(const FSMState& state) const { return Entry().HasState(state); }
    template <class T>
    bool HasState() const {
        return Entry().HasState<T>();
    }
    bool Register(std::shared_ptr<FSMState> state) { return Entry().Register(std::move(state)); }
    std::shared_ptr<FSMState> Register(const Class& type) { return Entry().Register(type); }
    template <class T>
    std::shared_ptr<T> Register() {
        return Entry().Register<T>();
    }
    void Unregister(const Class& type) { Entry().Unregister(type); }
    void Unregister(const std::string& name) { Entry().Unregister(name); }
    void Unregister(const std::shared_ptr<FSMState>& state) { Entry().Unregister(state); }
    template <class T>
    void Unregister() {
        Entry().Unregister<T>();
    }
    std::shared_ptr<FSMState> GetState(const std::string& name) const { return Entry().GetState(name); }
    std::shared_ptr<FSMState> GetState(const Class& type) const { return Entry().GetState(type); }
    template <class T>
    std::shared_ptr<T> GetState() const {
        return Entry().GetState<T>();
    }
    void Switch(const std::string& name) { Entry().Switch(name); }
    bool Switch(const Class& type) { return Entry().Switch(type); }
    template <class T>
    bool Switch() {
        return Entry().Switch(Class::Of<T>());
    }

    std::shared_ptr<FSMEntry> entry;

private:
    /// The machine, which only set-up makes.
    FSMEntry& Entry() const;
};

}  // namespace Tavrin::Game
