/*
 * Answers what computer-controlled units need to know about the battle: who is in sight, which
 * skill is ready, whether a goal is reached and where a blocked point lies. The answers come from
 * the units, the skill tables and the grid. Stop is the exception that acts on a unit, and
 * bubblingHp reorders its caller's list.
 */
#include <fmt/format.h>

#include "game/battle/battle_grid.h"
#include "game/data/tables/config.h"
#include "game/units/ai/steering.h"
#include "game/units/battle_player_ai.h"

namespace game {

std::vector<BattleAnimal*> BattlePlayerAI::FindOtherPlayers(const BattleAnimal& bp) {
    if (bp.animal.type == unit_type::Monster) return {};
    // A robot looks around its home, and at every kind of unit; the boss around itself, and at players only.
    const BattleAnimalPlayer* robot = bp.as_player();
    const WorldPoint centre =
        robot ? WorldPoint{robot->player.birth_x, robot->player.birth_y} : bp.animal.position();
    std::vector<BattleAnimal*> units = BattlePlayers::UnitsNear(centre.x, centre.y, bp.animal.eyeRange);
    // The camp test also removes the searching unit itself, which is in its own camp.
    std::erase_if(units, [&](const BattleAnimal* unit) {
        return (!robot && !unit->as_player()) || unit->animal.camp == bp.animal.camp || unit->is_die ||
               unit->animal.is_xueren || unit->attr->is_yinshen();
    });
    return units;
}

BattlePlayerAI::Attack BattlePlayerAI::GetMaxAttackDis(const BattleAnimalPlayer& bp) {
    const t_skill* skill = Config::get_t_skill(skill_ids::kThrow, 1);
    // A missing table row gives range 0.
    return {skill_ids::kThrow, skill ? skill->get_range(bp) : 0};
}

bool BattlePlayerAI::IsCd(const BattleAnimal& bp, const t_skill* skill) {
    // A skill without a table row counts as cooling down, so it is never chosen.
    if (!skill) return true;
    const int elapsed = BattlePlayers::MsSince(bp.cooldown_stamp(skill->id).value_or(kNeverReleased));
    // With a cooldown of 4000, 3000 ms elapsed gives 0.75 and still counts as cooling down; 4000
    // gives 1 and the skill is ready.
    return static_cast<float>(elapsed) / static_cast<float>(skill->get_cd(bp)) < 1;
}

bool BattlePlayerAI::HasSpareSkill(const BattleAnimalPlayer& bp) {
    if (!IsCd(bp, Config::get_t_skill(skill_ids::kThrow, 1))) return true;
    const int id = bp.player.skill_id;
    const int level = bp.player.skill_level;
    // An id or level of 0 means no second skill is carried, and the table is not asked.
    return id != 0 && level != 0 && !IsCd(bp, Config::get_t_skill(id, level, bp.get_skill_level_add(id)));
}

bool BattlePlayerAI::IsCloseTargetPoint(const BattleAnimal& bp, int dis) {
    // Each axis is tested alone, so the area is a square: with dis 100, an offset of 100 on both
    // axes is still close. The 64-bit difference cannot overflow for int coordinates.
    const auto is_close = [dis](std::int64_t a, std::int64_t b) { return std::abs(a - b) <= dis; };
    return is_close(bp.animal.x, bp.animal.nextPoint_x) && is_close(bp.animal.y, bp.animal.nextPoint_y);
}

void BattlePlayerAI::bubblingHp(std::vector<BattleAnimal*>& units) {
    // Lowest hit points come first, and equal ones keep their order.
    std::ranges::stable_sort(units, {}, [](const BattleAnimal* unit) { return unit->animal.hp; });
}

std::optional<WorldPoint> BattlePlayerAI::GetNearWallDis(const BattleAnimal& bp) {
    constexpr int kProbe = 10000;
    std::optional<WorldPoint> nearest;
    for (const int dx : {-kProbe, 0, kProbe}) {
        for (const int dy : {-kProbe, 0, kProbe}) {
            const WorldPoint probe{std::min(bp.animal.x + dx, kMapSize), std::max(bp.animal.y + dy, 0)};
            if ((dx == 0 && dy == 0) || BattleGrid::can_move(probe.x, probe.y)) continue;
            // The strict comparison keeps the earlier probe on a tie. The result stays empty when
            // every probe can be walked on.
            if (!nearest || SquaredDistance(bp, probe) < SquaredDistance(bp, *nearest)) nearest = probe;
        }
    }
    return nearest;
}

void BattlePlayerAI::Stop(BattleAnimal& bp) {
    if (!bp.is_die) Halt(bp);
}

std::string BattlePlayerAI::getRandomStr() {
    std::string text;
    // Every value is followed by a comma, the last one too: 0.5 and 0.25 give "0.5,0.25,".
    for (const double value : BattleOperation::rands) text += fmt::format("{},", value);
    return text;
}

}  // namespace game
