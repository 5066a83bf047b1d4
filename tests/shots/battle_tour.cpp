#include "game/battle/battle_players.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using game::BattlePlayers;

/// Around the local player, beside the pond.
void GatherPlayers() {
    const game::WorldPoint offsets[] = {
        {-45000, 20000}, {40000, 30000}, {50000, -15000}, {-30000, -25000}, {5000, 45000}};
    constexpr game::WorldPoint kSpot{310000, 420000};
    int next = 0;
    for (const auto& unit : BattlePlayers::players_list) {
        const game::WorldPoint offset = unit->is_local() ? game::WorldPoint() : offsets[next++];
        unit->player.SetPosition({kSpot.x + offset.x, kSpot.y + offset.y});
        unit->player.SetHome(unit->player.position());
        BattlePlayers::UpdateCell(*unit);
    }
}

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
