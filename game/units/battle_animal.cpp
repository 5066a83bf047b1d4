/*
 * Turns a unit's record into a working unit and runs the rules shared by its kinds. The
 * constructor binds `animal` to the record, then `InitBattlePlayer` rebuilds what the record does
 * not hold: attribute slots, model scale, buffs and a jump in progress. Bonuses gather in
 * `attr_value` and `skill_attr_value`, while `cattr` keeps a speed that must be dropped when a
 * slot behind it changes. `do_tick` then heals or revives, and the skill queries combine the
 * record's cooldown stamps with the role's passives. Times are stored as frame numbers and
 * compared through `BattlePlayers::MsSince`.
 */
#include "game/units/battle_animal.h"

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"
#include "game/units/body_radius.h"

namespace game {
namespace {

constexpr int kReviveMs = 5000;
constexpr int kFightingMs = 500;

bool IsSlot(int index) { return index >= 0 && index < slot::kCount; }

/// The first effect of the role's passives that `matches`, in table order.
template <typename Predicate>
const SAttr* FindPassive(const t_role& role, Predicate matches) {
    for (const int id : role.bskills) {
        const t_role_skill* passive = Config::get_t_role_skill(id);
        if (!passive) continue;
        for (const SAttr& entry : passive->attrs) {
            if (matches(entry)) return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// The order of members matters: `record_` must own the record before `animal` refers to it, and
// `t_role` must be set before `ur_` reads the model name. The plain `AnimalAttr` made here is a
// default that the derived constructors replace with their own kind.
BattleAnimal::BattleAnimal(std::shared_ptr<battle_unit> record)
    : record_(std::move(record)),
      animal(*record_),
      t_role(&Config::t_roles.at(animal.role_id)),
      attr(std::make_unique<AnimalAttr>(*this)),
      ur_(BodyRadius(t_role->res)) {}

// The cast rests on the type tag alone. Each derived constructor writes its own tag into the
// record, so tag and class agree; changing the tag later would make these casts invalid.
BattleAnimalPlayer* BattleAnimal::as_player() {
    return animal.type == unit_type::Player ? static_cast<BattleAnimalPlayer*>(this) : nullptr;
}

const BattleAnimalPlayer* BattleAnimal::as_player() const {
    return animal.type == unit_type::Player ? static_cast<const BattleAnimalPlayer*>(this) : nullptr;
}

BattleAnimalMonster* BattleAnimal::as_monster() {
    return animal.type == unit_type::Monster ? static_cast<BattleAnimalMonster*>(this) : nullptr;
}

BattleAnimalBoss* BattleAnimal::as_boss() {
    return animal.type == unit_type::Boss ? static_cast<BattleAnimalBoss*>(this) : nullptr;
}

bool BattleAnimal::is_local() const { return animal.guid == BattlePlayers::settings.local_guid; }

bool BattleAnimal::is_counted() const {
    return is_local() || (BattlePlayers::settings.counts_everyone && animal.type == unit_type::Player);
}

// `init_attr` comes first because it zeroes the slots, so a bonus added before it would be lost.
// `start_jf` picks up a jump that the record says is still under way.
void BattleAnimal::InitBattlePlayer() {
    init_attr();
    do_scale();
    init_buff();
    start_jf();
}

void BattleAnimal::init_attr() {
    attr_value.fill(0);
    skill_attr_value.clear();
}

void BattleAnimal::add_attr_value(int index, int value, bool reset) {
    // The check is needed here as well, since `attr_value[index]` is read before `mod_attr_value`
    // can reject the index.
    if (IsSlot(index)) mod_attr_value(index, attr_value[index] + value, reset);
}

void BattleAnimal::mod_attr_value(int index, int value, bool reset) {
    if (!IsSlot(index)) return;
    attr_value[index] = value;
    if (reset) cattr = {};
}

// Looks up with `find`, so asking for a bonus that was never set gives 0 and leaves no empty entry
// in the maps.
int BattleAnimal::get_skill_attr_value(int skill_id, int t) const {
    const auto skill = skill_attr_value.find(skill_id);
    if (skill == skill_attr_value.end()) return 0;
    const auto value = skill->second.find(t);
    return value == skill->second.end() ? 0 : value->second;
}

void BattleAnimal::set_skill_attr_value(int skill_id, int t, int value) {
    skill_attr_value[skill_id][t] = value;
}

void BattleAnimal::set_hp(int hp, bool xs) {
    const int before = animal.hp;
    // The cap also applies when `hp` is the current value: with 900 hit points and a maximum that
    // fell to 800, the next call leaves 800, and no heal is shown.
    animal.hp = std::min(hp, attr->max_hp());
    if (xs && animal.hp > before) BattlePlayers::ShowNumber(*this, animal.hp - before, FloatingText::kHeal);
}

int BattleAnimal::hp_percent() const { return BattleOperation::toInt(animal.hp * 100.0 / attr->max_hp()); }

int BattleAnimal::sex() const { return t_role->sex; }

void BattleAnimal::do_scale() const { BattlePlayers::view().SetScale(*this, get_scale()); }

void BattleAnimal::yy(int i) const {
    if (!BattlePlayers::jiasu) BattlePlayers::view().PlayVoice(*this, t_role->yy.at(i));
}

void BattleAnimal::do_tick() {
    Regenerate();
    // In the tutorial, only its script revives.
    if (is_die && !BattlePlayers::settings.is_newplayer_guide &&
        BattlePlayers::MsSince(animal.death_time) >= kReviveMs) {
        BattlePlayers::Fuhuo(*this);
    }
}

void BattleAnimal::Regenerate() {
    // The frame counter is shared, so living units heal in the same frame, once a second.
    if (is_die || BattlePlayers::zhen % kFramesPerSecond != 0) return;
    // A negative flat rate counts as 0 and does not eat into the percentage. With a maximum of
    // 1000, a flat 5 and 2 percent, the gain is 5 + 20 = 25.
    int gain = std::max(attr_value[slot::kRegeneration], 0);
    if (const int percent = attr_value[slot::kRegenerationPercent]; percent > 0) {
        gain += BattleOperation::toInt(attr->max_hp() * percent / 100.0);
    }
    if (gain > 0) set_hp(animal.hp + gain, true);
}

void BattleAnimal::set_jf(int r, int l, int s) {
    if (animal.is_jf) return;
    const WorldPoint target = BattleOperation::add_distance2(animal.x, animal.y, r, l);
    // The grid decides where the unit lands, so the stored landing point can differ from the
    // target. Length and progress are measured against the landing point.
    const WorldPoint landing = BattleGrid::get_move_point(animal.x, animal.y, target.x, target.y);
    animal.is_jf = true;
    animal.jf_sx = animal.x;
    animal.jf_sy = animal.y;
    animal.jf_xx = landing.x;
    animal.jf_yy = landing.y;
    animal.jf_speed = s;
    animal.jf_r = r;
    start_jf();
}

// Needs only the record's jump fields, so it serves both a new knock and a unit placed in mid-air.
// `jf_len` must be set before the progress, which divides by it.
void BattleAnimal::start_jf() {
    if (!animal.is_jf) return;
    jf_len = static_cast<int>(
        BattleOperation::get_distance(animal.jf_sx, animal.jf_sy, animal.jf_xx, animal.jf_yy));
    UpdateJumpProgress();
    BattlePlayers::view().JumpStarted(*this);
    if (!is_die) BattlePlayers::action(*this, "ready");
}

void BattleAnimal::UpdateJumpProgress() {
    const auto covered = BattleOperation::get_distance(animal.jf_sx, animal.jf_sy, animal.x, animal.y);
    // A jump of length 0 counts as finished, which also avoids dividing by zero. With a length of
    // 1000 and 250 covered, the progress is 0.25.
    jf_pt = jf_len == 0 ? 1.0f : static_cast<float>(covered) / static_cast<float>(jf_len);
}

int BattleAnimal::get_skill_level_add(int skill_id) const {
    const SAttr* bonus = FindPassive(*t_role, [skill_id](const SAttr& entry) {
        return entry.type == bonus_kind::kSkillLevel && entry.param1 == skill_id;
    });
    // Only the first matching entry counts; further entries for the same skill are not summed.
    return bonus ? bonus->param2 : 0;
}

const t_skill* BattleAnimal::skill_row(int skill_id) const {
    return Config::get_t_skill(skill_id, get_skill_level(skill_id), get_skill_level_add(skill_id));
}

std::optional<int> BattleAnimal::cooldown_stamp(int skill_id) const {
    const auto found = std::ranges::find(animal.save_re_id, skill_id);
    if (found == animal.save_re_id.end()) return {};
    // `save_re_id` and `save_re_zhen` are parallel lists: the position of the id in one is the
    // position of its frame in the other.
    return animal.save_re_zhen[found - animal.save_re_id.begin()];
}

bool BattleAnimal::is_skillcd(int skill_id) const {
    const t_skill* skill = skill_row(skill_id);
    if (!skill) return true;
    // A stored stamp of -1 means the same as no stamp: the skill is ready.
    const int stamp = cooldown_stamp(skill_id).value_or(-1);
    return stamp != -1 && BattlePlayers::MsSince(stamp) < skill->get_cd(*this);
}

std::optional<int> BattleAnimal::get_bskill_value(int t) const {
    if (t != bonus_kind::kBuffOnHit) return {};
    // The type is tested before `Chance`, so other passives use up no draw, and those after the
    // first that fires are not drawn either. Reordering this would change how many draws a hit
    // takes.
    const SAttr* fired = FindPassive(*t_role, [this](const SAttr& entry) {
        return entry.type == bonus_kind::kBuffOnHit &&
               BattleOperation::Chance(entry.param_value(animal.role_level));
    });
    if (!fired) return {};
    return fired->param1;
}

bool BattleAnimal::can_do() const { return !is_die && !animal.is_jf && !attr->is_stun() && !attr->is_bing(); }

bool BattleAnimal::is_fight() const { return BattlePlayers::MsSince(animal.rtime) <= kFightingMs; }

}  // namespace game
