// The deeds of the players whose goals count, for achievements. No rule reads any of this.

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

enum Outcome { kKilled = 0, kHit = 1 };
enum Sex { kMale = 0, kFemale = 1 };

// Expects the victim's death to be settled already; fillEffectInfo calls it only once `is_die` is
// set.
void RecordKill(BattleAnimalPlayer& killer, const BattleAnimalPlayer& victim, int effect_id) {
    constexpr int kNearDeathPercent = 10;
    AchieveRecords& records = killer.achieveRecords;
    if (victim.player.sex == kFemale) ++records.killFemale;
    if (victim.player.sex == kMale) ++records.killMale;
    (effect_id == kThrowEffectId ? records.IsUseNormalToKill : records.IsUseSkillToKill) = true;
    if (!victim.mtk) ++records.quietKills;
    ++records.kills[victim.player.guid];
    if (BattleOperation::toInt(killer.player.hp * 100.0 / victim.attr->max_hp()) <= kNearDeathPercent) {
        ++records.blood_ten_pert;
    }
    // Patch 0 means open ground, so this counts kills made from outside grass on a victim standing
    // in it.
    if (killer.cao == 0 && victim.cao >= 1) ++records.killCaos;
    // An effect can outlive its launcher, so the killer may itself be dead when the kill is
    // counted.
    if (killer.player.hp < 1 || killer.is_die) ++records.killDeath;
}

void MergeTallies(const battle_effect& from, battle_effect& into) {
    for (const auto& [skill_id, count] : from.destroyEffects) into.destroyEffects[skill_id] += count;
    for (const auto& [guid, outcome] : from.effect_hums) {
        // try_emplace keeps an outcome that is already there, and the next line lets a kill
        // replace a hit. A kill is never turned back into a hit, whichever side it came from.
        int& known = into.effect_hums.try_emplace(guid, outcome).first->second;
        if (outcome == kKilled) known = kKilled;
    }
}

}  // namespace

void BattlePlayers::BeforeKills(BattleAnimalPlayer& killer, const BattleAnimalPlayer& victim, int rank) {
    constexpr int kFirstCreatureId = 1000;
    // Robots carry their level, at most 99, in `is_ai`, so they pass this limit, while ids from
    // 1000 up do not.
    if (killer.is_counted() && rank == 1 && victim.player.is_ai < kFirstCreatureId && victim.player.hp < 1) {
        ++killer.achieveRecords.killHeader;
    }
}

void BattlePlayers::AccumKillInBuffer(BattleAnimalPlayer& bp) {
    if (!bp.is_counted()) return;
    for (std::size_t i = 0; i < bp.player.buffs.size(); ++i) {
        const t_battle_buff* buff = Config::get_t_battle_buff(bp.player.buffs[i]);
        // `buffs` and `buffs_time` run in parallel by index. A buff has to end after the current
        // frame to count: at frame 200, an end of 201 counts and one of 200 does not. Endless
        // buffs are left out.
        if (buff && buff->time != kEndlessBuff && bp.player.buffs_time[i] > zhen) {
            ++bp.achieveRecords.bufferKill[buff->id];
        }
    }
}

void BattlePlayers::fillEffectInfo(BattleAnimalPlayer& victim, battle_effect& be) {
    BattleAnimalPlayer* killer = be.re_bp->as_player();
    if (!killer || !be.is_counted()) return;
    // Hits are noted as well as kills; the kill records below are for deaths only.
    be.effect_hums[victim.player.guid] = victim.is_die ? kKilled : kHit;
    if (!victim.is_die) return;
    RecordKill(*killer, victim, be.effect.id);
    AccumKillInBuffer(*killer);
    progress().OnlyBattleKillRelation(*killer, victim);
}

// Passes the tallies on to the live effects of the same release, those with an equal `re_tid`.
// Progress is reported only when no such effect is left, so a release is judged as a whole. The
// launcher must be a player.
void BattlePlayers::HandOverTallies(const battle_effect& be) {
    bool is_last = true;
    for (auto& [effect_tid, sibling] : effects) {
        // `be` may still be in `effects`. Without the address test it would count as its own
        // sibling and the report would never be made.
        if (&sibling == &be || sibling.effect.re_tid != be.effect.re_tid) continue;
        MergeTallies(be, sibling);
        is_last = false;
    }
    if (!is_last) return;
    BattleAnimalPlayer& releaser = *be.re_bp->as_player();
    for (const auto& [skill_id, count] : be.destroyEffects) {
        progress().OnlyBattleSkillRelationForSkill(releaser, be.row.skill_id, skill_id, count);
    }
    progress().OnlyBattleSkillRelationForMan(releaser, be.row.skill_id, be.effect_hums);
}

}  // namespace game
