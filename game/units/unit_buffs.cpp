/*
 * Adds, renews and ends the buffs of a unit. Each buff has an ID in animal.buffs and its end frame
 * at the same index in buffs_time, so the two lists must change together. A buff acts in two ways:
 * it adds amounts to attribute slots, which are taken back with the opposite sign when it ends,
 * and it shows a look, counted per effect type because several buffs can share one. do_buff ends
 * the buffs whose time is up, while init_buff applies those that a record already lists.
 */
#include <algorithm>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

bool ChangesSlot(const pattr& change) { return change.ptype == bonus_kind::kSlot; }

}  // namespace

void BattleAnimal::add_buff(int id, int yc, std::optional<int> time, std::optional<int> jt) {
    const t_battle_buff* buff = Config::get_t_battle_buff(id);
    if (!buff) return;
    // `yc` lengthens the time in percent before it is turned into frames: 50 makes 3000 ms out of
    // 2000.
    const int frames = BattleOperation::toInt((yc / 100.0 + 1.0) * time.value_or(buff->time) / kFrameMs);
    // An end frame given in `jt` overrides the computed one, `yc` and `time` included.
    const int end = jt.value_or(BattlePlayers::zhen + frames);

    if (const auto held = std::ranges::find(animal.buffs, id); held != animal.buffs.end()) {
        // A buff already held gets the new end frame, even an earlier one. Its slots and look are
        // not applied again, so a single removal undoes it.
        animal.buffs_time[held - animal.buffs.begin()] = end;
        return;
    }
    animal.buffs.push_back(id);
    animal.buffs_time.push_back(end);
    add_buff_effect(*buff);
    for (const pattr& change : buff->attr) {
        if (ChangesSlot(change)) ChangeSlotByBuff(change.param1, change.param2);
    }
}

void BattleAnimal::remove_buff(int id) {
    const t_battle_buff* buff = Config::get_t_battle_buff(id);
    // A restored record may list an id twice; the later entry goes.
    const auto held = std::find(animal.buffs.rbegin(), animal.buffs.rend(), id);
    if (!buff || held == animal.buffs.rend()) return;
    // Turns the reverse iterator into a forward index: for the last of three entries, 3 - 0 - 1 =
    // 2.
    EraseBuffAt(animal.buffs.rend() - held - 1);
    TakeBackBuff(*buff);
}

void BattleAnimal::remove_yinshen_buff() {
    const auto hides = [](const pattr& change) {
        return ChangesSlot(change) && change.param1 == slot::kInvisible;
    };
    // Loops over a copy, because remove_buff erases from animal.buffs.
    for (const int id : std::vector(animal.buffs)) {
        const t_battle_buff* buff = Config::get_t_battle_buff(id);
        if (buff && std::ranges::any_of(buff->attr, hides)) remove_buff(id);
    }
}

// Takes back slots and looks entry by entry; the lists of IDs and end frames stay as they are.
void BattleAnimal::remove_all_buff() {
    for (const int id : animal.buffs) {
        if (const t_battle_buff* buff = Config::get_t_battle_buff(id)) TakeBackBuff(*buff);
    }
    buff_effect.clear();
}

// Leaves both lists alone and applies what they name. The slots must not hold these amounts yet,
// or they would count twice.
void BattleAnimal::init_buff() {
    for (const int id : animal.buffs) {
        const t_battle_buff* buff = Config::get_t_battle_buff(id);
        if (!buff) continue;
        // No turn for confusion here: the record's heading has had it already.
        for (const pattr& change : buff->attr) {
            if (ChangesSlot(change)) add_attr_value(change.param1, change.param2, true);
        }
        add_buff_effect(*buff);
    }
}

void BattleAnimal::do_buff() {
    // Runs from the back, so erasing entry i does not shift the entries still to be visited.
    for (std::size_t i = animal.buffs.size(); i-- > 0;) {
        if (animal.buffs_time[i] > BattlePlayers::zhen) continue;
        const t_battle_buff* buff = Config::get_t_battle_buff(animal.buffs[i]);
        // An endless buff stays, even if its stored end frame has passed. Judged by the table row,
        // not by a time passed to add_buff.
        if (!buff || buff->time == kEndlessBuff) continue;

        EraseBuffAt(i);
        remove_buff_effect(*buff);
        for (const pattr& change : buff->attr) {
            if (!ChangesSlot(change)) continue;
            ChangeSlotByBuff(change.param1, -change.param2);
            // For slots up to kMaxHpPercent the present health goes through set_hp again, after
            // the slot has its new value.
            if (change.param1 <= slot::kMaxHpPercent) set_hp(animal.hp, false);
        }
        OnBuffExpired(buff->id);
    }
}

int BattleAnimal::buff_duration_bonus(int skill_id) const {
    return attr_value[slot::kBuffDuration] + get_skill_attr_value(skill_id, skill_attr::kBuffDuration);
}

void BattleAnimal::add_buff_effect(const t_battle_buff& buff) {
    // The first buff with a look shows it; later ones just raise the count. The test for kNone
    // comes first, so buffs without a look create no entry.
    if (buff.effect_type == buff_look::kNone || ++buff_effect[buff.effect_type].num > 1) return;
    WorldView& view = BattlePlayers::view();
    if (!buff.effect.empty()) {
        view.ShowBuffEffect(*this, buff);
        // Remembered because the buff that ends last may not be the one that showed the effect,
        // and a look can also be counted with nothing shown.
        buff_effect[buff.effect_type].is_shown = true;
    }
    if (buff.effect_type == buff_look::kFrozen) view.SetActionPaused(*this, true);
    OnBuffEffectChanged(buff.effect_type, true);
}

void BattleAnimal::remove_buff_effect(const t_battle_buff& buff) {
    const auto look = buff_effect.find(buff.effect_type);
    // With two freezing buffs, the end of the first lowers the count to 1 and the unit stays
    // paused; the end of the second releases it.
    if (look == buff_effect.end() || --look->second.num > 0) return;
    WorldView& view = BattlePlayers::view();
    if (look->second.is_shown) {
        view.HideBuffEffect(*this, buff.effect_type);
        if (!buff.effect_end.empty()) view.Attach1(*this, buff.effect_bone, buff.effect_end);
    }
    if (buff.effect_type == buff_look::kFrozen) view.SetActionPaused(*this, false);
    // Must come after the last use of `look`, which it invalidates. The next buff of this type
    // then starts again from a count of 0.
    buff_effect.erase(look);
    OnBuffEffectChanged(buff.effect_type, false);
}

void BattleAnimal::ChangeSlotByBuff(int index, int amount) {
    add_attr_value(index, amount, true);
    if (index != slot::kConfused) return;
    // Confusion turns a moving unit around both when it starts and when it ends, as both go
    // through this method.
    if (animal.is_move) animal.r = BattleOperation::checkr(animal.r + 180);
    animal.r_py = 0;
}

void BattleAnimal::TakeBackBuff(const t_battle_buff& buff) {
    remove_buff_effect(buff);
    for (const pattr& change : buff.attr) {
        if (ChangesSlot(change)) ChangeSlotByBuff(change.param1, -change.param2);
    }
}

void BattleAnimal::EraseBuffAt(std::size_t index) {
    // Both lists lose the same index, which keeps each ID paired with its end frame.
    animal.buffs.erase(animal.buffs.begin() + static_cast<std::ptrdiff_t>(index));
    animal.buffs_time.erase(animal.buffs_time.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace game
