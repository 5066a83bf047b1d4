#pragma once

#include <cstddef>

#include "game/net/proto/fwd.h"

namespace game {
struct t_cup;
}

namespace game::rules {

/// Offline battles give experience, cups and the double bonus only up to this account level.
inline constexpr int kLastBeginnerLevel = 2;
/// Rewards are doubled until this many online battles have been won on a day.
inline constexpr int kDailyBonusWins = 3;
/// The battles that a player's history keeps, newest first; an older one drops out.
inline constexpr std::size_t kRecentBattles = 10;

/// Where a player finished.
struct Placing {
    bool team_battle = false;
    int rank = 0;  ///< The camp's in a team battle.
    int score = 0;
};

bool CupRises(const t_cup& step, const Placing& placing);
/// The worst rank that keeps the cup; below 1 on a step that cannot be lost.
int SafeRank(const t_cup& step, const Placing& placing);
bool CupFalls(const t_cup& step, const Placing& placing);
/// What a battle does to a player who entered it with `cup`: +1, -1, or 0 (also for a cup without a row).
int CupChange(int cup, const Placing& placing);

/// What the rewards depend on, as it stood before the battle was booked.
struct RewardBasis {
    int personal_rank = 0;  ///< By own score, also in a team battle.
    bool online = false;
    int level = 0;
    int box_zd_num = 0;   ///< Wins so far today.
    int extra_gold = 0;   ///< Out-of-battle attribute `kAttrBattleGold`.
    int gold_cap = 0;     ///< Out-of-battle attribute `kAttrBattleGoldCap`.
    int battle_gold = 0;  ///< Gold already won against that cap.
};

struct BattleReward {
    int exp = 0;
    int gold = 0;
    bool doubled = false;
};

BattleReward ComputeBattleReward(const RewardBasis& basis);

/// Books the end of an online battle: chest, today's wins, cup, gold, experience and progress counters.
void BookBattleEnd(kez::player_t& player, const protocol::game::smsg_battle_end& end);
/// The same for an offline battle.
void BookBattleEnd(kez::player_t& player, const protocol::game::smsg_offline_battle_end& end);
/// Raises the best score, kills and kill streak of one battle to those of an online battle, where it beat
/// them.
void KeepBests(kez::player_t& player, const kez::battle_his_t& battle);

}  // namespace game::rules
