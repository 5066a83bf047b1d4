// What a death gives the killer, leaves on the ground and takes from the victim.

#include <array>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

constexpr int kScorePerStreak = 1000;
constexpr int kTopStreak = 8;
constexpr double kTeamDropShare = 0.2;

void ShowKillText(BattleAnimal& killer, const std::string& key, const std::string& suffix = "") {
    if (BattlePlayers::jiasu) return;
    BattlePlayers::view().add_text(killer, Config::get_t_script_str(key) + suffix, FloatingText::kKill);
}

// Must run before PayBounty, which multiplies by the streak raised here.
void CountKill(BattleAnimalPlayer& killer, const BattleAnimalPlayer& victim) {
    static constexpr std::array<const char*, kTopStreak> kStreakTexts = {
        "BattlePlayers_002", "BattlePlayers_002", "BattlePlayers_008", "BattlePlayers_007",
        "BattlePlayers_006", "BattlePlayers_005", "BattlePlayers_004", "BattlePlayers_003"};
    battle_player& record = killer.player;
    ++record.sha;
    record.max_lsha = std::max(record.max_lsha, ++record.lsha);
    // The first two kills share a text and a streak above 8 keeps the last one: a streak of 3
    // reads index 2, a streak of 12 reads index 7.
    ShowKillText(killer, kStreakTexts[std::clamp(record.lsha, 1, kTopStreak) - 1]);

    // Only strictly higher scores count, so equal scores share a place: with 900, 700 and 700, a
    // killer on 700 is second. The killer's score does not yet include this kill's bounty, nor the
    // victim's its loss.
    const auto ahead = std::ranges::count_if(
        BattlePlayers::players_list, [&](const auto& other) { return other->player.score > record.score; });
    BattlePlayers::BeforeKills(killer, victim, static_cast<int>(ahead) + 1);
}

// The experience depends on the victim's level and bounty attribute: a bounty of 50 turns a gexp
// of 200 into 300. The score depends on the killer's streak alone, so it is paid even when the
// level has no row.
void PayBounty(BattleAnimalPlayer& killer, const BattleAnimalPlayer& victim) {
    if (const t_battle_exp* level = Config::get_t_battle_exp(victim.player.level)) {
        killer.add_exp(BattleOperation::toInt((victim.attr_value[slot::kBounty] / 100.0 + 1.0) * level->gexp),
                       false);
    }
    // A streak of 3 pays 3000; from 8 on it stays at 8000.
    const int score = std::min(killer.player.lsha, kTopStreak) * kScorePerStreak;
    killer.add_score(score);
    ShowKillText(killer, "BattlePlayers_009", std::to_string(score));
}

void HealForKill(BattleAnimalPlayer& killer) {
    // The share counts in whole hundreds of percent only.
    const int whole_bars = BattleOperation::toInt(killer.attr_value[slot::kHealOnKillPercent] / 100.0);
    const int heal = killer.attr_value[slot::kHealOnKill] + killer.attr->max_hp() * whole_bars;
    if (heal > 0) killer.set_hp(killer.player.hp + heal, true);
}

/// The crown changes heads with the time it has left.
void PassCrown(BattleAnimalPlayer& killer, BattleAnimalPlayer& victim) {
    const battle_player& record = victim.player;
    for (std::size_t i = 0; i < record.buffs.size(); ++i) {
        // buffs_time holds the frame at which a buff ends, so a crown whose frame has been reached
        // is passed over. One ending at frame 900 still counts at frame 600, and 900 is handed on
        // unchanged, which gives the killer no fresh term.
        if (record.buffs[i] != buff_ids::kBossCrown || record.buffs_time[i] <= BattlePlayers::zhen) continue;
        if (const t_battle_buff* crown = Config::get_t_battle_buff(buff_ids::kBossCrown))
            victim.remove_buff_effect(*crown);
        return killer.add_buff(buff_ids::kBossCrown, 0, {}, record.buffs_time[i]);
    }
}

// Expects a living killer, which jisha tests. Bosses and monsters bring only jisha_value and the
// healing; bounty and crown need a player as victim.
void Reward(BattleAnimalPlayer& killer, BattleAnimal& victim) {
    if (victim.as_player()) PayBounty(killer, *victim.as_player());
    killer.jisha_value();
    HealForKill(killer);
    if (victim.as_player()) PassCrown(killer, *victim.as_player());
}

/// Scatters `exp` as snow of sizes below `size_bound`, which the tables keep at 1 or more. The last piece
/// takes what is left, which may be size 0.
void DropSnow(const battle_unit& victim, int exp, int size_bound, int spread, int item_id = item_ids::kSnow) {
    while (exp > 0) {
        const int drawn = BattleOperation::random(1, size_bound);
        const int size = std::min(drawn, exp / kExpPerSnow);
        // Subtracts the draw, not the size, so the loop ends even when the last size is 0. With
        // exp for 3.5 pieces and draws of 2 and 3, the first item has size 2; the second gets
        // min(3, 1) = 1 and takes exp below zero.
        exp -= drawn * kExpPerSnow;
        BattlePlayers::add_random_item1(victim.x, victim.y, size, spread, item_id);
    }
}

int DrawSkillItem() {
    // The upper bound is excluded, so the last id drawn is kFirstSkill + kSkillCount - 1.
    return BattleOperation::random(item_ids::kFirstSkill, item_ids::kFirstSkill + item_ids::kSkillCount);
}

/// One draw decides on all of them.
void DropSkills(const battle_unit& victim, int chance, int count, int spread) {
    if (BattleOperation::random(0, 100) > chance) return;
    for (int i = 0; i < count; ++i)
        BattlePlayers::add_random_item(DrawSkillItem(), victim.x, victim.y, spread);
}

// The item in buff_id falls in the tutorial too; only the snow and the skills are held back there.
void DropLoot(const battle_boss& boss) {
    const t_boss_attr* row = Config::get_t_boss_attr(boss.boss_id);
    if (!row) return;
    const bool is_tutorial = BattlePlayers::settings.is_newplayer_guide;
    if (!is_tutorial) DropSnow(boss, row->bexp, row->maxb, row->max_dis, item_ids::kBossSnow);
    BattlePlayers::add_random_item(row->buff_id, boss.x, boss.y, row->max_dis);
    if (!is_tutorial) DropSkills(boss, row->b_pro, row->b_amount, row->max_dis);
}

void DropLoot(const battle_monster& penguin) {
    const t_penguin* row = Config::get_t_penguin(penguin.monster_id);
    if (!row || BattlePlayers::settings.is_newplayer_guide) return;
    // DropSnow excludes its bound, so the + 1 lets a piece reach max_bl itself: a max_bl of 3
    // gives draws of 1 to 3.
    DropSnow(penguin, row->exp, row->max_bl + 1, row->max_dis);
    DropSkills(penguin, row->b_pro, row->b_amount, row->max_dis);
}

void DropLoot(const battle_player& player) {
    const t_battle_exp* row = Config::get_t_battle_exp(player.level);
    if (!row || BattlePlayers::settings.is_newplayer_guide) return;
    const bool is_team = BattlePlayers::battle_type == battle_kind::kTeam;
    // In a team battle a bexp of 500 scatters only 100.
    DropSnow(player, is_team ? BattleOperation::toInt(row->bexp * kTeamDropShare) : row->bexp, row->max_bl,
             row->max_dis);
    for (int i = 0; i < row->item_num2; ++i) {
        // Unlike in DropSkills, every item has a draw of its own, so a player may drop some of the
        // item_num2 and not others.
        if (BattleOperation::Chance(row->item_rate2))
            BattlePlayers::add_random_item(DrawSkillItem(), player.x, player.y);
    }
}

/// A third of the score goes, and a third of the way into the level; the level itself stays.
void Penalise(battle_player& player) {
    ++player.die;
    player.lsha = 0;
    if (const t_battle_exp* level = Config::get_t_battle_exp(player.level)) {
        // Only the part above the level's starting exp shrinks, so the result cannot fall below
        // that start: with a start of 300, 600 becomes 500.
        player.exp -= BattleOperation::toInt((player.exp - level->exp) / 3.0);
    }
    player.score = BattleOperation::toInt(player.score * 2 / 3.0);
    // Finds the level again from the reduced score. Later matches overwrite earlier ones, so the
    // highest id within reach wins, and 1 remains if none matches. With thresholds 0, 500 and 800,
    // a score of 600 gives level 2.
    player.score_level = 1;
    for (int id = 1; id <= Config::max_score_level; ++id) {
        const t_bodysize* size = Config::get_t_bodysize(id);
        if (size && size->score <= player.score) player.score_level = id;
    }
}

void Announce(BattleAnimal& killer, BattleAnimal& victim) {
    WorldView& view = BattlePlayers::view();
    // Kills by or of monsters are not shown. The streak is passed on only between two players; a
    // boss on either side makes it 1.
    if (!BattlePlayers::jiasu && !killer.as_monster() && !victim.as_monster()) {
        const bool is_duel = killer.as_player() && victim.as_player();
        view.show_kill(victim, killer, is_duel ? killer.as_player()->player.lsha : 1);
    }
    // Not tied to jiasu: the local player's own death is shown even while other effects are
    // skipped.
    if (BattlePlayers::me.get() == &victim && !BattlePlayers::settings.is_newplayer_guide)
        view.show_die(&killer);
}

}  // namespace

// The order matters. Rewards come first, while the victim still has its crown and is not marked
// dead; the penalty comes after the loot and the ranking have read the victim's record. A killer
// who is already dead still has the kill counted but gets no reward. Loot falls whoever the killer
// is.
void BattlePlayers::jisha(BattleAnimal& killer, BattleAnimal& victim) {
    if (victim.as_boss()) BattlePlayerAI::BossTips = false;
    if (BattleAnimalPlayer* winner = killer.as_player()) {
        if (victim.as_player()) CountKill(*winner, *victim.as_player());
        if (!winner->is_die) Reward(*winner, victim);
    }

    if (victim.as_boss()) DropLoot(victim.as_boss()->player);
    if (victim.as_monster()) DropLoot(victim.as_monster()->player);
    if (victim.as_player()) DropLoot(victim.as_player()->player);

    victim.is_die = true;
    victim.animal.death_time = zhen;
    victim.yy(voice::kDeath);
    if (victim.as_player()) Penalise(victim.as_player()->player);
    Announce(killer, victim);
}

}  // namespace game
