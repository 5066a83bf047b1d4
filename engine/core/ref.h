#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

/// A generation-checked id of something Tracked. Main thread only.
struct Handle {
    std::uint32_t slot = 0;  ///< Slot 0 is never given out.
    std::uint32_t generation = 0;

    /// The target has not been destroyed.
    bool IsAlive() const;
    /// Alive, or in the middle of its destruction hooks, which may still reach the rest of their tree.
    bool IsUsable() const;

    bool operator==(const Handle&) const = default;
};

/// Base of whatever a Ref may point at or a Callback may belong to.
/// A plain class that only needs to own callbacks can hold one as a member.
class Tracked {
public:
    Tracked();
    /// A copy is a new identity.
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked();

    Handle handle() const { return handle_; }
    bool IsAlive() const { return handle_.IsAlive(); }

    enum class Life : std::uint8_t { kAlive, kDestroyed, kFinalizing };

private:
    friend class Graveyard;
    void SetLife(Life life);

    Handle handle_;
};

/// The readable name of a type, for error messages.
std::string TypeName(const std::type_info& type);

[[noreturn]] void ThrowEmptyRef(const std::type_info& pointer_type);

/// A weak pointer: it reads as empty once its target is destroyed, and using an empty one throws.
/// T may be incomplete wherever a Ref is only stored or tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(U* target)
        : target_(target), handle_(target ? target->Tracked::handle() : Handle()) {}
    template <class U>
    requires std::derived_from<U, Tracked> && std::convertible_to<U*, T*> Ref(U& target) : Ref(&target) {}
    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
        : target_(other.get()), handle_(target_ ? other.handle() : Handle()) {}

    T* get() const { return handle_.IsUsable() ? target_ : nullptr; }
    explicit operator bool() const { return handle_.IsUsable(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!handle_.IsUsable()) ThrowEmptyRef(typeid(T*));
        return target_;
    }

    /// Stays the same after the target is gone, so it can key a map.
    Handle handle() const { return handle_; }

    /// All empty Refs are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    T* target_ = nullptr;
    Handle handle_;
};

}  // namespace engine
