#include "game/battle/battle_players.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using game::BattlePlayers;

TEST_F(Tour, Fight) {
    EnterOfflineBattle(Launch());
    Shot("fight_start");

    game().StepSeconds(45);
    GatherPlayers();
    Shot("fight_meeting", 1);
    Shot("fight_thick", 1.5f);

    BattlePlayers::MakeXueren(*BattlePlayers::me, true, false);
    Shot("fight_snowman", 1);
}

}  // namespace
}  // namespace test
