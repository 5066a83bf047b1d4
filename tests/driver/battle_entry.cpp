/*
 * Brings a running game into a battle and arranges the units of an offline one. The offline way
 * switches the state directly and waits until play can start. The online way clicks through the
 * hall and returns at once, without waiting for the battle.
 */
#include "tests/driver/battle_entry.h"

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/flow/state.h"

namespace test {

using game::BattlePlayers;
using game::GameState;
using game::State;

void AwaitBattle(Driver& game) {
    game.WaitUntil("the local player", [&] {
        // The order matters: `me` is tested before its player is read.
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

void AskForOnlineBattle(Driver& game, const std::string& mode) {
    game.Click("HallPanel/Anchor_bottom_right/right_bottom_panel/online_btn");
    game.Click("HallPanel/mode_panel/main_panel/mode_view/" + mode);
}

void GatherPlayers() {
    constexpr game::WorldPoint kSpot{360000, 340000};
    constexpr int kRingRadius = 50000;
    int heading = 0;
    for (const auto& unit : BattlePlayers::players_list) {
        const int radius = unit->is_local() ? 0 : kRingRadius;
        unit->player.SetPosition(game::BattleOperation::add_distance2(kSpot.x, kSpot.y, heading, radius));
        unit->player.SetHome(unit->player.position());
        BattlePlayers::UpdateCell(*unit);
        // The local unit uses up a heading too, so the ring has a gap there. Six units stand 60
        // apart; with seven the step is 51, and the last gap is wider.
        heading += 360 / static_cast<int>(BattlePlayers::players_list.size());
    }
}

}  // namespace test
