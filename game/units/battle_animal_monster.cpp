/*
 * Fills a monster's record from its table row and answers for its scale and skill level.
 * `TakeIdentity` works on the bare record, while the unit's constructor sets the type tag and
 * attribute rules.
 */
#include "game/units/battle_animal_monster.h"

#include "game/data/tables/config.h"

namespace game {

void battle_monster::TakeIdentity(const t_penguin& row) {
    constexpr int kNoCamp = -1;
    // One id fills both fields, and `get_scale` later uses `monster_id` to find the row again.
    monster_id = is_ai = row.id;
    name = row.name;
    camp = kNoCamp;
    role_level = 1;
    skill_id = row.skill_id;
    skill_level = 1;
}

BattleAnimalMonster::BattleAnimalMonster(battle_monster record)
    : BattleAnimal(std::make_shared<battle_monster>(std::move(record))),
      player(static_cast<battle_monster&>(animal)) {
    player.type = unit_type::Monster;
    attr = std::make_unique<AnimalMonsterAttr>(*this);
}

double BattleAnimalMonster::get_scale() const {
    const t_penguin* row = Config::get_t_penguin(player.monster_id);
    // The table holds percent, so 150 gives 1.5; without a row the size stays normal.
    return row ? row->scale / 100.0 : 1.0;
}

int BattleAnimalMonster::get_skill_level(int id) const {
    return id == player.skill_id ? player.skill_level : 1;
}

}  // namespace game
