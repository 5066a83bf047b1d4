#pragma once

#include <string>

#include "game/net/proto/opcodes.h"
#include "game/shell/hook.h"
#include "game/shell/s_message.h"

namespace game {

class BattleTask;
class GameManager;
class MessageManager;
class NetworkManager;

/// What the root component asks of later layers when the game is entered and left.
struct StartupHooks {
    static inline Hook<void()> init_hall_scene{"StartupHooks::init_hall_scene"};
    static inline Hook<void()> init_player_store{"StartupHooks::init_player_store"};
    static inline Hook<Ref<NetworkManager>()> take_network_manager{"StartupHooks::take_network_manager"};
    static inline Hook<Ref<MessageManager>()> take_message_manager{"StartupHooks::take_message_manager"};
    static inline Hook<Ref<BattleTask>(Object& host)> add_battle_task{"StartupHooks::add_battle_task"};
    static inline Hook<void()> register_achievement_replies{"StartupHooks::register_achievement_replies"};
    static inline Hook<void()> remove_achievement_replies{"StartupHooks::remove_achievement_replies"};
    /// Creating the game manager runs the rest of start-up.
    static inline Hook<Ref<GameManager>()> take_game_manager{"StartupHooks::take_game_manager"};
    /// The update screen has finished.
    static inline Hook<void()> update_complete{"StartupHooks::update_complete"};
    /// Hands control back to whoever launched the game.
    static inline Hook<void()> unload_sub_game{"StartupHooks::unload_sub_game"};
};

/// The message hub's queue, which lies above the shell and which the shell's tools post to.
struct MessageHooks {
    static inline Hook<void(s_message)> post{"MessageHooks::post"};
};

/// What models, effects and scene loads set off in the layers that draw the game.
struct ViewHooks {
    /// Loads a new model's action script.
    static inline Hook<void(Object& model, const std::string& name, bool is_show)> init_unit{
        "ViewHooks::init_unit"};
    /// Makes a new effect hide itself while it is off screen.
    static inline Hook<void(Object& effect)> watch_effect{"ViewHooks::watch_effect"};
    /// Undoes that hiding when an effect leaves its pool.
    static inline Hook<void(Object& effect)> reveal_effect{"ViewHooks::reveal_effect"};
    static inline Hook<void()> close_achievement_backdrop{"ViewHooks::close_achievement_backdrop"};
};

/// What only a program with a window can do.
struct DesktopHooks {
    static inline Hook<void(const std::string& url)> open_url{"DesktopHooks::open_url",
                                                              WhenEmpty::kWithoutAWindow};
    static inline Hook<std::string()> capture_jpeg{"DesktopHooks::capture_jpeg", WhenEmpty::kWithoutAWindow};
};

}  // namespace game
