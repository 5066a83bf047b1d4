/*
 * Plays an offline battle from a fixed random seed and takes three shots of it: at the start, with
 * at least two effects in the scene, and as the local player releases a snowman.
 */
#include "engine/core/random.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/battle_scene.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using game::Battle;
using game::BattlePlayers;

TEST_F(Tour, Fight) {
    engine::Random::Seed(1);
    EnterOfflineBattle(Launch());
    Shot("fight_start");

    game().StepSeconds(45);
    GatherPlayers();
    game().StepSeconds(0.5f);
    game().WaitUntil("two throws", [] { return Battle::scene().EffectObjects().size() >= 2; });
    Shot("fight_throws", 0.1f);

    // The release needs both a free hand and enough power, so the power is added right before it.
    game().WaitUntil("a free hand", [] { return BattlePlayers::me->can_do(); });
    BattlePlayers::me->add_power(BattlePlayers::POWERUP);
    Battle::send_release(game::skill_ids::kSnowman, 0, 0, 0, 0);
    Shot("fight_snowman", 1);
}

}  // namespace
}  // namespace test
