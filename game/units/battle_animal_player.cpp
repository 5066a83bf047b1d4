/*
 * Adds to the shared unit what a player gains: passives, talents, fashions, kill stacks and the
 * charged throw. Passives and talents pass through `AddBonus` into the same slots, so `init_attr`
 * can rebuild them from the record while `change_talent` adjusts them in place. Each frame
 * `do_tick` counts the frames of an unbroken charge in `re_pre_zhen`. That count makes the player
 * count as fighting and drives the charge effect from absent to building to complete.
 */
#include "game/units/battle_animal_player.h"

#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

enum FashionType { kThrowFashion = 1, kChargeFashion = 2 };
enum ChargeEffect { kBuilding = 0, kComplete = 1 };

constexpr int kChargeEffectDelayMs = 500;
constexpr float kFullChargeMs = 1500;

}  // namespace

BattleAnimalPlayer::BattleAnimalPlayer(battle_player record)
    : BattleAnimal(std::make_shared<battle_player>(std::move(record))),
      player(static_cast<battle_player&>(animal)) {
    player.type = unit_type::Player;
    // Fills a shorter list from the record with zeros, so that the `at` calls on the kill stacks
    // stay in range.
    player.lattr_value.resize(kill_stack::kCount);
    attr = std::make_unique<AnimalPlayerAttr>(*this);
}

void BattleAnimalPlayer::init_attr() {
    // The base call zeroes everything, so it must come before the bonuses.
    BattleAnimal::init_attr();
    inc_bskill();
    inc_talent();
    WearFashions();
}

void BattleAnimalPlayer::inc_bskill() {
    for (const int id : t_role->bskills) {
        const t_role_skill* passive = Config::get_t_role_skill(id);
        if (!passive) continue;
        for (const SAttr& entry : passive->attrs) {
            AddBonus(entry.type, entry.param1, entry.param2, entry.param_value(player.role_level));
        }
    }
    // These four lists are read in parallel and must be equally long. Their amounts are used as
    // they are, not scaled by role level.
    for (std::size_t i = 0; i < player.attr_type.size(); ++i) {
        AddBonus(player.attr_type[i], player.attr_param1[i], player.attr_param2[i], player.attr_param3[i]);
    }
}

void BattleAnimalPlayer::inc_talent() {
    for (std::size_t i = 0; i < player.talent_id.size(); ++i) {
        if (const t_talent* talent = Config::get_t_talent(player.talent_id[i])) {
            AddBonus(talent->type, talent->param1, talent->param2, talent->param3 * player.talent_level[i]);
        }
    }
}

// Slots hold only sums, so the previous level's amount is taken out before the new one goes in.
// With `param3` 5 and level 3, that is -10 and then +15. The talent must not be applied twice at
// one level, or the sums drift.
void BattleAnimalPlayer::change_talent(int talent_id, int level) {
    const t_talent* talent = Config::get_t_talent(talent_id);
    if (!talent) return;
    if (level >= 2) AddBonus(talent->type, talent->param1, talent->param2, (1 - level) * talent->param3);
    // Measured between the two steps, so it is the maximum without this talent. If that is 1000
    // and the full bonus makes it 1150, a player at 600 goes to 750.
    const int max_hp_without = attr->max_hp();
    AddBonus(talent->type, talent->param1, talent->param2, level * talent->param3);

    // Heals by the talent's whole bonus, not only by what this level added.
    if (talent->type == bonus_kind::kSlot && talent->param1 == slot::kMaxHpPercent) {
        set_hp(attr->max_hp() + player.hp - max_hp_without, false);
    }
}

std::optional<int> BattleAnimalPlayer::get_talent_value(int t) const {
    if (t != bonus_kind::kLastStand) return {};
    for (std::size_t i = 0; i < player.talent_id.size(); ++i) {
        const t_talent* talent = Config::get_t_talent(player.talent_id[i]);
        // This kind scales `param1`, not `param3`: 500 at level 2 gives 1000 milliseconds.
        if (talent && talent->type == t) return talent->param1 * player.talent_level[i];
    }
    return {};
}

void BattleAnimalPlayer::jisha_value() {
    for (int stack = 0; stack < kill_stack::kShieldCharges; ++stack) {
        // Relies on the per-kill slots standing in the same order as the kill stacks. The loop
        // ends before the shield charges, which `add_buff` sets instead.
        add_lattr_value(stack, attr_value[slot::kFirstPerKill + stack], true);
    }
}

void BattleAnimalPlayer::add_lattr_value(int index, int value, bool reset) {
    mod_lattr_value(index, player.lattr_value.at(index) + value, reset);
}

void BattleAnimalPlayer::mod_lattr_value(int index, int value, bool reset) {
    player.lattr_value.at(index) = value;
    if (reset) cattr = {};
}

// Other types change no number here; they are looked up when needed, as `get_talent_value` and
// `get_bskill_value` do.
void BattleAnimalPlayer::AddBonus(int type, int target, int key, int amount) {
    if (type == bonus_kind::kSlot) add_attr_value(target, amount, true);
    if (type == bonus_kind::kSkillAttribute) {
        set_skill_attr_value(target, key, get_skill_attr_value(target, key) + amount);
    }
}

void BattleAnimalPlayer::WearFashions() {
    for (const int id : player.fashion) {
        const t_fashion* fashion = id == 0 ? nullptr : Config::get_t_fashion(id);
        // When several worn fashions share a type, the last one in the list wins.
        if (fashion && fashion->type == kThrowFashion) pskill_fashion = fashion;
        if (fashion && fashion->type == kChargeFashion) xuli_fashion = fashion;
    }
}

double BattleAnimalPlayer::get_scale() const {
    const t_bodysize* body = Config::get_t_bodysize(player.score_level);
    return body ? body->scale / 100.0 : 1.0;
}

int BattleAnimalPlayer::get_skill_level(int id) const {
    // Asks for level 1 only to learn the skill's type. Using `skill_row` here would call this
    // method again without end.
    const t_skill* skill = Config::get_t_skill(id, 1);
    if (!skill || skill->type != skill_kind::kEnergy || id == skill_ids::kSprint) return 1;
    return player.cost / BattlePlayers::POWERUP;
}

bool BattleAnimalPlayer::is_fight() const { return BattleAnimal::is_fight() || player.re_pre_zhen > 0; }

void BattleAnimalPlayer::add_buff(int id, int yc, std::optional<int> time, std::optional<int> jt) {
    BattleAnimal::add_buff(id, yc, time, jt);
    if (id == buff_ids::kShield) {
        // Set, not added, so a shield taken again refills its charges. With 2 extra charges it
        // holds 3.
        player.lattr_value[kill_stack::kShieldCharges] = attr_value[slot::kExtraShieldCharges] + 1;
    }
    if (is_local()) BattlePlayers::view().UnNormalState(id);
}

void BattleAnimalPlayer::OnBuffEffectChanged(int group, bool shown) {
    if (group == buff_look::kBlind) BattlePlayers::view().zhimang(*this, shown);
}

void BattleAnimalPlayer::OnBuffExpired(int id) {
    if (!is_counted()) return;
    BattlePlayers::progress().BattleBuffer(*this, id);
    achieveRecords.bufferKill.erase(id);
}

void BattleAnimalPlayer::do_tick() {
    // Runs first, so a player revived in this frame is already judged as alive below.
    BattleAnimal::do_tick();
    const bool is_charging =
        player.re_pre >= 1 && can_do() && !player.is_xueren && player.re_state < release_phase::kStarted;
    // Any break, such as a stun or a knock, puts the count back to 0, and the charge starts over.
    player.re_pre_zhen = is_charging ? player.re_pre_zhen + 1 : 0;
    UpdateChargeEffect();
}

// A charge speed of 30 gives 0.7, and 100 or more gives 0, an instant charge. A negative value
// makes it longer than usual.
float BattleAnimalPlayer::get_xuli_p() const {
    return static_cast<float>(std::max(0, 100 - attr_value[slot::kChargeSpeed])) / 100;
}

void BattleAnimalPlayer::UpdateChargeEffect() {
    if (player.re_pre_zhen == 0) del_pre_eff();
    if (!pre_eff_state && player.re_pre_zhen * kFrameMs > kChargeEffectDelayMs) add_pre_eff();
    // Also returns when there is no effect, because an empty optional differs from `kBuilding`;
    // this guards the read of `pre_eff_zhen` below.
    if (pre_eff_state != kBuilding) return;
    // The time runs from the effect's appearance, not from the start of the charge. At a share of
    // 0.7 the effect completes once more than 1050 ms have passed.
    if (get_xuli_p() * kFullChargeMs >= static_cast<float>(BattlePlayers::MsSince(*pre_eff_zhen))) return;

    pre_eff_state = kComplete;
    BattlePlayers::view().HideChargeEffect(*this);
    BattlePlayers::view().ShowChargeEffect(
        *this, xuli_fashion ? xuli_fashion->hit_effect : "Unit_chargeAttack_complete", 1);
}

void BattleAnimalPlayer::add_pre_eff() {
    // An instant charge has no pace to match, and its effect is replaced in the next frame.
    const float speed = get_xuli_p() > 0 ? 1 / get_xuli_p() : 1;
    BattlePlayers::view().ShowChargeEffect(*this, xuli_fashion ? xuli_fashion->model : "Unit_chargeAttack",
                                           speed);
    pre_eff_state = kBuilding;
    pre_eff_zhen = BattlePlayers::zhen;
}

void BattleAnimalPlayer::del_pre_eff() {
    if (!pre_eff_state) return;
    BattlePlayers::view().HideChargeEffect(*this);
    pre_eff_state.reset();
    pre_eff_zhen.reset();
}

}  // namespace game
