#pragma once

#include <string>

#include "game/shell/engine_names.h"
#include "game/shell/hook.h"

namespace game {

/// What the game's flow asks of the lobby's screens.
struct LobbyHooks {
    /// Drops the pending team invitations.
    static inline Hook<void()> drop_invitations{"LobbyHooks::drop_invitations"};
    /// Removes the character and its fashion from the hall's scene.
    static inline Hook<void()> remove_hall_models{"LobbyHooks::remove_hall_models"};
    /// Lets the loading screen close by itself once it is full, and run the action as it does.
    static inline Hook<void(Action)> close_load_panel{"LobbyHooks::close_load_panel"};
};

/// What the game's flow asks of the battle controller.
struct BattleHooks {
    static inline Hook<void(const std::string& scene, bool online, bool tutorial)> start{
        "BattleHooks::start"};
    static inline Hook<void()> end{"BattleHooks::end"};
};

}  // namespace game
