/*
 * Brings a dead unit back at a new place with full health. Fuhuo strips the buffs, lets the
 * routine for the unit's kind reset its record through ResetAt, then restores health and
 * attributes and tells the view. Players and penguins get a drawn position, apart from the
 * tutorial's own player, while a boss gets a birth point from its table.
 */
#include <utility>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr WorldPoint kTutorialRevivalPoint{395000, 395000};

/// Forgets motion, releases, hits and buffs. Identity, counters and the AI's state stay.
void ResetAt(battle_unit& unit, WorldPoint point) {
    unit.SetPosition(point);
    unit.r = unit.r_py = 0;
    unit.is_move = false;
    unit.re_state = release_phase::kIdle;
    unit.re_id = unit.re_time = unit.re_x = unit.re_y = unit.re_r = 0;
    // Both cooldown lists go together, as their entries are matched by index. Skills are then
    // treated as never released.
    unit.save_re_id.clear();
    unit.save_re_zhen.clear();
    unit.is_jf = false;
    unit.jf_sx = unit.jf_sy = unit.jf_xx = unit.jf_yy = unit.jf_speed = unit.jf_r = 0;
    unit.bhit_tids.clear();
    unit.death_time = 0;
    // Only a placeholder: Fuhuo fills the health after the reset.
    unit.hp = 0;
    unit.buffs.clear();
    unit.buffs_time.clear();
}

}  // namespace

void BattlePlayers::Fuhuo(BattleAnimal& bp) {
    if (!bp.is_die) return;
    // Has to run before the routines below, because ResetAt empties the lists of buffs.
    bp.remove_all_buff();
    BattleAnimalPlayer* player = bp.as_player();
    if (player) init_player1(*player);
    if (BattleAnimalMonster* penguin = bp.as_monster()) init_monster1(*penguin);
    if (BattleAnimalBoss* boss = bp.as_boss()) init_boss1(*boss);

    bp.set_hp(bp.attr->max_hp(), false);
    bp.is_die = false;
    bp.init_attr();
    bp.do_scale();
    if (player) player->update_pf();
    // The reset has moved the unit, so its cell is brought up to date before the view hears of the
    // revival.
    UpdateCell(bp);
    view().UnitRevived(bp);
    if (bp.is_local()) view().fuhuoInit();
}

void BattlePlayers::init_player1(BattleAnimalPlayer& bp) {
    battle_player& player = bp.player;
    const bool is_pupil = settings.is_newplayer_guide && me.get() == &bp;
    ResetAt(player, is_pupil ? kTutorialRevivalPoint : BattleOperation::get_avilialbe_xy());
    player.SetHome(player.position());
    player.re_pre = player.re_pre_zhen = 0;
    // Reflected damage can kill a snowman.
    if (std::exchange(player.is_xueren, false)) view().LeaveSnowman(bp);
    // Dying costs a picked-up skill one level but never the skill itself: level 3 becomes 2, and
    // level 1 stays.
    if (player.skill_id != 0 && player.skill_level >= 2) --player.skill_level;
    player.attack_state = player.attackZhen = 0;
    player.attack_guid.clear();
    player.cost = 0;
}

void BattlePlayers::init_monster1(BattleAnimalMonster& bp) {
    battle_monster& penguin = bp.player;
    ResetAt(penguin, BattleOperation::get_avilialbe_xy());
    penguin.SetHome(penguin.position());
    penguin.attack_guid.clear();
}

void BattlePlayers::init_boss1(BattleAnimalBoss& bp) {
    // Drawn although unused: every peer must consume the same values.
    BattleOperation::get_avilialbe_xy();
    // Any boss's birth point will do, not only its own.
    const auto& rows = Config::t_boss_list;
    const t_boss_attr& site = *rows.at(BattleOperation::random(0, std::ssize(rows)));

    battle_boss& boss = bp.player;
    ResetAt(boss, {site.birth_x, site.birth_y});
    boss.boss_birth_time = zhen;
    boss.attack_state = boss.attackZhen = 0;
}

}  // namespace game
