#pragma once

#include <cstdint>

#include "game/shell/hook.h"

namespace game {

/// What the battle's social buttons ask of the lobby.
struct BattleSocialHooks {
    /// Opens the box for a friend request.
    static inline Hook<void(uint64_t guid)> offer_friendship;
    static inline Hook<void(uint64_t guid)> block;
};

}  // namespace game
