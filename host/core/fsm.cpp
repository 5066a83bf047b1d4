/*
 * Runs an entity's named states one at a time: a switch looks its target up, leaves the current
 * state, records the new one and then enters it. Exit and Execut may themselves call Switch, so
 * Enter is written to be re-entered, with current and leaving_ showing how far an outer switch has
 * got. An animator state looks for its animator when registered, then raises and lowers a flag
 * there as it is entered and left. The component's Awake builds the machine from set-up data, and
 * its forwarding calls throw while there is none.
 */
#include "host/core/fsm.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/scene/animator.h"
#include "host/core/client_console.h"

namespace Tavrin::Game {

void AnimatorFlagState::Awake(const std::shared_ptr<Entity>& entity) {
    const auto binding = EntityExtension::GetComponent<TransformComponent>(*entity);
    if (binding && binding->gameObject) {
        const auto animators =
            binding->gameObject->GetComponentsInChildren<engine::Animator>(engine::Search::kAll);
        if (!animators.empty()) animator = animators.front();
    }
}

void AnimatorFlagState::Execut() {
    if (animator) animator->SetBool(name(), true);
}

void AnimatorFlagState::Exit() {
    if (animator) animator->SetBool(name(), false);
}

bool FSMEntry::HasState(const std::string& name) const { return GetState(name) != nullptr; }
bool FSMEntry::HasState(const Class& type) const { return GetState(type) != nullptr; }
// Compares the run-time classes, so two instances of one class match even under different names,
// while a derived class does not match its base.
bool FSMEntry::HasState(const FSMState& state) const {
    return std::ranges::any_of(states, [&](const auto& s) {
        const FSMState& registered = *s;
        return typeid(registered) == typeid(state);
    });
}

// Only names are unique: two states of one class may both be registered, and a lookup by class
// then returns the earlier one. The state is already in the list when its Awake runs.
bool FSMEntry::Register(std::shared_ptr<FSMState> state) {
    if (!state || HasState(state->name())) return false;
    states.push_back(state);
    state->Awake(entity);
    return true;
}

std::shared_ptr<FSMState> FSMEntry::Register(const Class& type) {
    if (!type.make) throw std::invalid_argument("No parameterless constructor defined for " + type.fullName);
    // A made object that is not a state casts to null, which the other Register refuses.
    auto state = std::dynamic_pointer_cast<FSMState>(type.make());
    return Register(state) ? state : nullptr;
}

void FSMEntry::Unregister(const Class& type) {
    const auto found = std::ranges::find_if(states, [&](const auto& s) { return IsExactly(*s, type); });
    if (found != states.end()) states.erase(found);
}

void FSMEntry::Unregister(const std::string& name) {
    const auto found = std::ranges::find_if(states, [&](const auto& s) { return s->name() == name; });
    if (found != states.end()) states.erase(found);
}

void FSMEntry::Unregister(const std::shared_ptr<FSMState>& state) {
    const auto found = std::ranges::find(states, state);
    if (found != states.end()) states.erase(found);
}

std::shared_ptr<FSMState> FSMEntry::GetState(const std::string& name) const {
    for (const auto& state : states)
        if (state->name() == name) return state;
    return nullptr;
}

std::shared_ptr<FSMState> FSMEntry::GetState(const Class& type) const {
    for (const auto& state : states)
        if (IsExactly(*state, type)) return state;
    return nullptr;
}

// Suppose A is current, a switch to B begins, and A's Exit switches to C. The inner call finds
// current null, skips the leaving block, logs A to C and enters C. Back in the outer call current
// is set, so it returns and B is never entered.
void FSMEntry::Enter(const std::shared_ptr<FSMState>& state, std::type_index type) {
    std::string left = leaving_ ? leaving_->name() : std::string();
    if (current) {
        // The state is no longer current while it is left, so that a switch it makes then leaves it no
        // second time; such a switch takes the place of this one.
        const std::shared_ptr<FSMState> leaving = std::exchange(current, nullptr);
        // The previous value is kept because a state entered during an Exit may switch on again,
        // which nests a second leave inside the first.
        const std::shared_ptr<FSMState> outer = std::exchange(leaving_, leaving);
        try {
            leaving->Exit();
        } catch (...) {
            // A state that fails to leave stays current, as it was.
            leaving_ = outer;
            // If Exit switched before it threw, the state it switched to is kept.
            if (!current) current = leaving;
            throw;
        }
        leaving_ = outer;
        if (current) return;
        left = leaving->name();
    }
    Client::Console::WriteLineFormat("switch [{0}] fsm state [{1}] to [{2}]",
                                     {entity ? entity->guid() : 0, left, state->name()});
    // Recorded before the state is entered, which may switch on at once.
    current = state;
    currentType = type;
    state->Execut();
}

void FSMEntry::Switch(const std::string& name) {
    if (current && current->name() == name) return;
    const auto state = GetState(name);
    // The target is looked up before anything is left, so an unknown name does not disturb the
    // current state.
    if (!state) return;
    const FSMState& found = *state;
    Enter(state, typeid(found));
}

bool FSMEntry::Switch(const Class& type) {
    if (currentType == type.type) return false;
    const auto state = GetState(type);
    if (!state) return false;
    Enter(state, type.type);
    return true;
}

// The current state gets Dispose but no Exit.
void FSMEntry::Dispose() {
    for (const auto& state : states) state->Dispose();
    states.clear();
    current = nullptr;
    currentType.reset();
}

void FSMComponent::Awake(const Objects& dataList) {
    entry = std::make_shared<FSMEntry>(entity);
    // Elements of other kinds are passed over, and a state whose name is taken is dropped without
    // notice.
    for (const Value& element : dataList) {
        if (element.Is<std::shared_ptr<FSMState>>()) {
            entry->Register(element.As<std::shared_ptr<FSMState>>());
        } else if (element.Is<Class>()) {
            entry->Register(element.As<Class>());
        }
    }
}

FSMEntry& FSMComponent::Entry() const {
    if (!entry) throw NullReferenceException("the state machine has not been set up");
    return *entry;
}

void FSMComponent::Dispose() {
    if (entry) entry->Dispose();
}

}  // namespace Tavrin::Game
