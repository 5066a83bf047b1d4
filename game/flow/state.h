#pragma once

#include <cstdint>

#include "game/shell/singleton.h"

namespace game {

enum class GameState : int32_t {
    ss_null,
    ss_login,
    ss_hall,
    ss_battle,    ///< Online.
    ss_ofbattle,  ///< Offline.
    ss_newplayerguide,
};

/// The game's top-level mode. Changing it takes down what the old mode built and builds the new one.
class State : public Singleton<State> {
public:
    /// Survives leaving and re-entering the game.
    static inline GameState cur_state = GameState::ss_null;

    /// Any state may follow any other, itself included.
    static void ChangeState(GameState state_1);
    static void LeaveState(GameState state);
    static void EnterState(GameState state_1);

    /// A scene has loaded: sets it up for whichever state is current by now.
    static void LoadEnd();
    static void LoadEndHall();
    /// Fills the effect pools for a battle.
    static void PreLoad();
    /// Gives the battle its own copy of the player and the roles.
    static void InitSelfData();

    /// Signs out locally; the state stays as it is.
    static void Reset();

    static void set_playerguide(int32_t state);
    static void reset_skill_num(int32_t /*num*/) {}
};

}  // namespace game
