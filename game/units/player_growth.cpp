/*
 * Turns what a player picks up into growth. get_item sends an item to a buff, a skill or TakeSnow,
 * and snow feeds experience, energy, score and a score buff in one go. Experience and score climb
 * their tables in loops, so one large gain can pass several levels or sizes. The record is changed
 * first and the view told afterwards, which lets the view show the final state.
 */
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr int kMaxEnergy = 3 * BattlePlayers::POWERUP;
constexpr int kSkillSlot = 1;

/// Experience and score count double once the battle has run for eight minutes.
int WithOvertimeBonus(int gain) {
    constexpr int kOvertimeFrame = 480 * kFramesPerSecond;
    // At exactly kOvertimeFrame a gain of 10 is still 10; one frame later it is 20.
    return BattlePlayers::zhen > kOvertimeFrame ? 2 * gain : gain;
}

}  // namespace

void BattleAnimalPlayer::add_exp(int ep, bool exp_bar) {
    const int old_level = player.level;
    // Level and progress in one number, such as 3.4 for 40 percent into level 3. It must be taken
    // before the experience changes, as the animation runs from it.
    const double old_progress = player.level + get_exp_per();
    player.exp += WithOvertimeBonus(ep);

    const t_battle_exp* next = Config::get_t_battle_exp(player.level + 1);
    // At the top level the experience still adds up, but nothing is shown.
    if (!next) return;
    // LevelUp raises player.level, which the loop step reads for the next row. Experience equal to
    // a row's exp does not reach that level yet; it takes one more.
    for (; next && next->exp < player.exp; next = Config::get_t_battle_exp(player.level + 1))
        LevelUp(next->huifu);

    WorldView& view = BattlePlayers::view();
    if (is_local()) view.PickUpAnimation(*this, old_progress, player.level + get_exp_per(), exp_bar);
    if (player.level == old_level) return;
    view.Attach(*this, kAttachPoint, "Unit_LevelUP");
    if (BattlePlayers::me.get() == this && player.is_ai == 0) view.ShowTalentPanel();
    if (is_counted()) BattlePlayers::progress().BattleRoleLevelCheck(*this);
}

// Keeps the missing health the same and then heals a share of the new maximum. With 700 of 1000
// and a new maximum of 1100, a heal of 10 percent gives 1100 - 300 + 110 = 910. The missing part
// must be read before the level goes up.
void BattleAnimalPlayer::LevelUp(int heal_percent) {
    const int missing = attr->max_hp() - player.hp;
    ++player.level;
    ++player.talent_point;
    const int most = attr->max_hp();
    set_hp(most - missing + BattleOperation::toInt(most * heal_percent / 100.0), false);
}

double BattleAnimalPlayer::get_exp_per() const {
    const t_battle_exp* current = Config::get_t_battle_exp(player.level);
    const t_battle_exp* next = Config::get_t_battle_exp(player.level + 1);
    if (!current || !next) return 1;
    // The table's exp values are running totals: 150 between rows of 100 and 300 gives 50 / 200 =
    // 0.25.
    return static_cast<double>(player.exp - current->exp) / (next->exp - current->exp);
}

void BattleAnimalPlayer::add_score(int sc) {
    const int old_size = player.score_level;
    player.score += WithOvertimeBonus(sc);

    const t_bodysize* next = Config::get_t_bodysize(player.score_level + 1);
    if (!next) return;
    while (next && next->score < player.score) next = Config::get_t_bodysize(++player.score_level + 1);
    // Scales once, however many sizes the gain has passed.
    if (player.score_level > old_size) do_scale();
    update_pf();
}

void BattleAnimalPlayer::add_scorebuff(int score) {
    const int worth = WithOvertimeBonus(score);
    for (int id = 0; id <= Config::max_score_buff_id; ++id) {
        const t_hp_recover* tier = Config::get_t_hp_recover(id);
        // The lower bound belongs to the tier and the upper one does not: with tiers 0 to 100 and
        // 100 to 200, a worth of 100 takes the second. The first match ends the search.
        if (tier && tier->min_score <= worth && worth < tier->max_score) return add_buff(tier->buff_id);
    }
}

void BattleAnimalPlayer::add_power(int power_num) {
    // A negative amount spends energy, down to 0 at the lowest.
    player.cost = std::clamp(player.cost + power_num, 0, kMaxEnergy);
}

void BattleAnimalPlayer::get_item(const battle_item& bi) {
    const t_battle_item* kind = Config::get_t_battle_item(bi.item.id);
    if (!kind) return;
    // The IDs are tested before the types, so a row with one of these IDs is handled by its ID
    // whatever its type. An item that fits no branch has no effect.
    if (IsSnow(kind->id)) {
        TakeSnow(bi.item.param);
    } else if (kind->id == item_ids::kCocoa) {
        add_buff(buff_ids::kCocoa);
    } else if (kind->id == item_ids::kShield) {
        add_buff(buff_ids::kShield);
    } else if (kind->type == item_kind::kBossCrown) {
        add_buff(buff_ids::kBossCrown);
    } else if (kind->type == item_kind::kSkill) {
        TakeSkill(kind->id, kind->skill);
    }
}

void BattleAnimalPlayer::TakeSnow(int size) {
    const int worth =
        BattleOperation::Chance(attr_value[slot::kDoubleSnowChance]) ? 2 * kExpPerSnow : kExpPerSnow;
    // The percentage raises the flat bonus too. With a worth of 10, size 2, a flat bonus of 4 and
    // 50 percent, the gain is 1.5 * (20 + 4) = 36.
    const int gain = BattleOperation::toInt((attr_value[slot::kSnowExpPercent] / 100.0 + 1.0) *
                                            (worth * size + attr_value[slot::kSnowExp]));
    // All four calls get the plain gain. Experience, score and score buff apply the overtime bonus
    // themselves; energy has none.
    add_exp(gain, true);
    add_power(gain);
    add_score(gain);
    add_scorebuff(gain);
    // Comes after add_exp, because a level gained there has changed player.hp.
    set_hp(player.hp + attr_value[slot::kHealOnSnow], true);
}

void BattleAnimalPlayer::TakeSkill(int item_id, int skill_id) {
    const bool had_none = player.skill_id == 0;
    // A player who holds a skill can take the same one again only while its level is below 1; a
    // different skill is refused.
    if (!had_none && (player.skill_id != skill_id || player.skill_level >= 1)) return;
    player.skill_id = skill_id;
    player.skill_level = 1;
    change_skill(item_id, kSkillSlot);
    if (had_none && is_local()) BattlePlayers::view().AddMainSkill(kSkillSlot);
}

void BattleAnimalPlayer::change_skill(int id, int pos) const {
    // Once a local player is set, changes to other players' skills are not passed to the host.
    if (BattlePlayers::me && BattlePlayers::me.get() != this) return;
    const t_battle_item* kind = Config::get_t_battle_item(id);
    if (kind && kind->type == item_kind::kSkill) BattlePlayers::host().ChangeSkill(pos);
}

void BattleAnimalPlayer::update_pf() const {
    for (int id = 1; id <= Config::max_pf_level; ++id) {
        const t_scarf* cape = Config::get_t_scarf(id);
        if (!cape) continue;
        // A cape shows from min up to, but not including, max. With capes for 0 to 10 and 10 to
        // 20, a value of 12 shows the second, and so does 25, since past its max just the highest
        // level stays on.
        const bool shown = player.lsha < cape->max ? player.lsha >= cape->min : id == Config::max_pf_level;
        BattlePlayers::view().SetCapeShown(*this, cape->pf_name, shown);
    }
}

}  // namespace game
