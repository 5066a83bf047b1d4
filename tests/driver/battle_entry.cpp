#include "tests/driver/battle_entry.h"

#include "game/battle/battle_players.h"
#include "game/flow/state.h"

namespace test {

using game::BattlePlayers;
using game::GameState;
using game::State;

void AwaitBattle(Driver& game) {
    game.WaitUntil("the local player", [&] {
        return BattlePlayers::start && BattlePlayers::me && BattlePlayers::me->player.is_ai == 0 &&
               !game.IsShown("LoadPanel");
    });
}

void EnterOfflineBattle(Driver& game) {
    game.WaitUntil("the hall",
                   [&] { return State::cur_state == GameState::ss_hall && !game.IsShown("LoadPanel"); });
    State::ChangeState(GameState::ss_ofbattle);
    AwaitBattle(game);
}

}  // namespace test
