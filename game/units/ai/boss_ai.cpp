/*
 * Drives the boss's arrivals, departures and fighting. BossLifeCycle measures the time since the
 * last arrival against the table row of the boss's camp and announces what is coming. BossAI is a
 * state machine that counts its own calls: Seek picks a target and opens a fight, RunAttackCycle
 * works through the attack steps during it, and the end of the fight leads back to Seek. Step and
 * remaining count are kept in the boss's record, so one cycle can span several fights.
 */
#include "engine/core/launch_resets.h"
#include "game/data/tables/config.h"
#include "game/units/ai/steering.h"
#include "game/units/battle_player_ai.h"

namespace game {

namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep(
    "BattlePlayerAI", BattlePlayerAI::BossTips, BattlePlayerAI::IsOnce, BattlePlayerAI::t_attack_action_1,
    BattlePlayerAI::t_attack_action_2, BattlePlayerAI::t_attack_action_3);

}  // namespace
namespace {

// The attack cycle: three throws, a sweep, three throws, a slam.
constexpr int kNoCycle = 0;
constexpr int kFirstStep = 1;
constexpr int kSweepStep = 4;
constexpr int kSlamStep = 8;

constexpr int kWarningMs = 10000;

int IntervalOf(int step) {
    if (step == kSweepStep) return BattlePlayerAI::t_attack_action_2;
    return step == kSlamStep ? BattlePlayerAI::t_attack_action_3 : BattlePlayerAI::t_attack_action_1;
}

// Loads the full interval, which is how RunAttackCycle recognises the first call of a step. An
// interval must therefore not change while its step runs.
void BeginStep(battle_boss& boss, int step) {
    boss.attack_state = step;
    boss.attackZhen = step == kNoCycle ? 0 : IntervalOf(step);
}

void FallAsleep(battle_boss& boss) {
    boss.EnterAiState(boss_state::kAsleep);
    BeginStep(boss, kNoCycle);
}

void ReleaseStep(BattleAnimalBoss& bp) {
    battle_boss& boss = bp.player;
    const bool is_special = boss.attack_state == kSweepStep || boss.attack_state == kSlamStep;
    // Sweep and slam are written into the boss's record before the release; a throw leaves that
    // record as it was.
    if (is_special) {
        boss.skill_id = boss.attack_state == kSweepStep ? skill_ids::kBossSweep : skill_ids::kBossSlam;
        boss.skill_level = 1;
    }
    ReleaseAt(bp, is_special ? boss.skill_id : skill_ids::kBossThrow, boss.ai_goal());
}

/// Each step attacks in its first frame and then waits out its interval.
void RunAttackCycle(BattleAnimalBoss& bp) {
    battle_boss& boss = bp.player;
    if (boss.attack_state < kFirstStep) return;
    // The remainder wraps the cycle: step 3 leads to 4, and step 8 leads to 1. With an interval of
    // 26, the first call attacks, the 26th brings the count to 0, and the 27th only moves on to
    // the next step.
    if (boss.attackZhen == 0) return BeginStep(boss, boss.attack_state % kSlamStep + 1);
    if (boss.attackZhen == IntervalOf(boss.attack_state)) ReleaseStep(bp);
    if (boss.attackZhen > 0) --boss.attackZhen;
}

void Seek(BattleAnimalBoss& bp) {
    battle_boss& boss = bp.player;
    const std::vector<BattleAnimal*> enemies = BattlePlayerAI::FindOtherPlayers(bp);
    if (enemies.empty()) {
        FallAsleep(boss);
        return BattlePlayers::action(bp, "ready02");
    }
    // A cycle already under way keeps its step, so a new search does not restart it at the first
    // throw.
    if (boss.attack_state == kNoCycle) BeginStep(boss, kFirstStep);
    // The target is the first enemy in the list's order; no distances are compared here.
    boss.EnterAiState(boss_state::kFighting, IntervalOf(boss.attack_state),
                      enemies.front()->animal.position());
}

/// Warns once in the last seconds before the boss comes or goes.
void Warn(int remaining_ms, const std::string& text_key, bool with_sound) {
    if (BattlePlayers::jiasu) return;
    const bool is_due = remaining_ms > 0 && remaining_ms <= kWarningMs;
    // BossTips holds whether the previous call was already inside the window, so the text appears
    // on entry only: 10020 ms is not due, 9980 shows it, 9940 does not. IsOnce lets the very first
    // warning through regardless.
    if (is_due && (BattlePlayerAI::IsOnce || !BattlePlayerAI::BossTips)) {
        const int seconds = BattleOperation::toInt(remaining_ms / 1000.0);
        BattlePlayers::view().show_boss_tips(Config::get_t_script_str(text_key), seconds, with_sound);
        BattlePlayerAI::IsOnce = false;
    }
    BattlePlayerAI::BossTips = is_due;
}

}  // namespace

void BattlePlayerAI::Init() {
    BossTips = false;
    IsOnce = true;
    t_attack_action_1 = 26;
    t_attack_action_2 = 40;
    t_attack_action_3 = 60;
}

void BattlePlayerAI::BossLifeCycle() {
    if (!BattlePlayers::Boss || BattlePlayers::settings.is_newplayer_guide) return;
    BattleAnimalBoss& boss = *BattlePlayers::Boss;
    const t_boss_attr& row = Config::t_boss_attrs.at(boss.player.camp);
    // Both its departure and its next arrival count from its last arrival.
    const int elapsed = BattlePlayers::MsSince(boss.player.boss_birth_time);

    if (boss.is_die) {
        const int until_arrival = row.refresh_t * 1000 - elapsed;
        // After a revival Warn receives zero or less, which is not due, so it merely clears
        // BossTips for the departure warning.
        if (until_arrival <= 0) BattlePlayers::Fuhuo(boss);
        return Warn(until_arrival, "BattlePanel_029", true);
    }
    const int until_departure = row.life_t * 1000 - elapsed;
    if (until_departure == 0) {
        boss.player.SetPosition(kParkingPoint);
        boss.set_hp(0, false);
        boss.is_die = true;
    }
    Warn(until_departure, "BattlePanel_030", false);
}

void BattlePlayerAI::BossAI(BattleAnimalBoss& bp) {
    using namespace boss_state;
    battle_boss& boss = bp.player;
    if (boss.hp < 1) {
        // Falls asleep once, not again on each call while the hit points stay below 1.
        if (boss.ai_state != kAsleep) FallAsleep(boss);
        return;
    }
    // The cycle survives only a search that is made in the frame in which the fight ran out.
    if (boss.ai_state != kFighting && boss.attack_state != kNoCycle) BeginStep(boss, kNoCycle);

    if (boss.ai_state == kFighting) {
        RunAttackCycle(bp);
        // The test reads the count before lowering it, so a count of 26 lasts 27 calls, as many as
        // RunAttackCycle takes to leave a step of that interval.
        if (boss.totalZhen-- < 1) boss.EnterAiState(kSeeking);
    }
    // Deliberately no else: a fight that has just run out searches in the same call. Put off to
    // the next call, the search would find the cycle already reset above.
    if (boss.ai_state == kSeeking) Seek(bp);
}

}  // namespace game
