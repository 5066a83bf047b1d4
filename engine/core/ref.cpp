/*
 * One global table decides whether the target of a handle still exists. A Tracked takes a slot
 * when it is constructed and gives it back when it is destroyed, and a handle counts only while
 * its generation equals that of its slot. Nothing here locks the table.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>
#include <fmt/core.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

struct Slot {
    std::uint32_t generation = 0;
    Tracked::Life life = Tracked::Life::kDestroyed;
};

struct SlotTable {
    // Slot 0 exists from the start and stays kDestroyed, so a default Handle can be looked up like
    // any other and reads as dead.
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> free;
};

/// Never destroyed: static objects may release their slots in any order at exit.
SlotTable& Table() {
    static SlotTable& table = *new SlotTable;
    return table;
}

Tracked::Life LifeOf(Handle handle) {
    const Slot& slot = Table().slots[handle.slot];
    return slot.generation == handle.generation ? slot.life : Tracked::Life::kDestroyed;
}

}  // namespace

bool Handle::IsAlive() const { return LifeOf(*this) == Tracked::Life::kAlive; }

bool Handle::IsUsable() const { return LifeOf(*this) != Tracked::Life::kDestroyed; }

Tracked::Tracked() {
    SlotTable& table = Table();
    if (table.free.empty()) {
        handle_.slot = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    } else {
        handle_.slot = table.free.back();
        table.free.pop_back();
    }
    handle_.generation = table.slots[handle_.slot].generation;
    SetLife(Life::kAlive);
}

Tracked::~Tracked() {
    SetLife(Life::kDestroyed);
    // Old handles must stop matching before the slot is reused: once slot 5 moves from generation
    // 0 to 1, the handle {5, 0} reads as destroyed even with a new object there.
    ++Table().slots[handle_.slot].generation;
    Table().free.push_back(handle_.slot);
}

void Tracked::SetLife(Life life) { Table().slots[handle_.slot].life = life; }

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    return name ? name.get() : type.name();
}

void ThrowEmptyRef(const std::type_info& pointer_type) {
    throw std::logic_error(fmt::format("use of an empty or destroyed {}", TypeName(pointer_type)));
}

}  // namespace engine
