/*
 * Gives the boss its table scale, its own attribute rules and its own handling of death. `player`
 * and `animal` are two views of one record, so a change through either is seen by both.
 */
#include "game/units/battle_animal_boss.h"

#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {

BattleAnimalBoss::BattleAnimalBoss(battle_boss record)
    : BattleAnimal(std::make_shared<battle_boss>(std::move(record))),
      player(static_cast<battle_boss&>(animal)) {
    player.type = unit_type::Boss;
    attr = std::make_unique<AnimalBossAttr>(*this);
}

double BattleAnimalBoss::get_scale() const {
    const t_boss_attr* row = Config::get_t_boss_attr(player.boss_id);
    return row ? row->body_scale : 1.0;
}

// Leaves out the base tick on purpose of its timed revival, and calls only `Regenerate`, which
// does nothing for the dead. Two seconds after death the body is moved away, and the same position
// is set again in each later frame while it stays dead.
void BattleAnimalBoss::do_tick() {
    constexpr int kLyingMs = 2000;
    // Not `kParkingPoint`: the position counts in the checksum.
    constexpr WorldPoint kGrave{1800000, 1800000};
    Regenerate();
    if (is_die && BattlePlayers::MsSince(player.death_time) >= kLyingMs) player.SetPosition(kGrave);
}

}  // namespace game
