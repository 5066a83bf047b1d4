/*
 * Turns a battle's outcome into changes of the player record. The cup tests hold a placing against
 * the thresholds of one cup row, and ComputeBattleReward works out experience and gold from a
 * snapshot. The BookBattleEnd overloads do not compute anything again: they add the amounts that
 * the end message carries. Booking changes the cup, the day's wins and the gold counted against
 * the cap, so the amounts have to be worked out before it.
 */
#include "game/data/rules/battle_rewards.h"

#include <algorithm>

#include "game/data/rules/progress.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"

namespace game::rules {
namespace {

/// First place earns 30 experience, and each place below it one less.
constexpr int kExpOfRankZero = 31;

void BookCup(kez::player_t& player, int cup) {
    // A rise is judged against the cup still on record, so this comes before SetCup.
    if (cup > player.cup()) AddProgressOfType(player, kProgressCupRise, 1);
    SetCup(player, cup);
}

void BookLoot(kez::player_t& player, int chest, int gold) {
    AddChest(player, chest);
    AddResource(player, kResourceGold, gold);
    // The gold counts twice: in the balance, and in the running total that ComputeBattleReward
    // sets against the cap.
    player.set_battle_gold(player.battle_gold() + gold);
}

}  // namespace

// A team battle asks for both a good enough rank and a score of at least tsbnum; otherwise the
// rank alone decides.
bool CupRises(const t_cup& step, const Placing& placing) {
    return placing.team_battle ? placing.rank <= step.tsb && placing.score >= step.tsbnum
                               : placing.rank <= step.sb;
}

int SafeRank(const t_cup& step, const Placing& placing) { return placing.team_battle ? step.tjb : step.jb; }

bool CupFalls(const t_cup& step, const Placing& placing) {
    const int safe_rank = SafeRank(step, placing);
    // With a safe rank of 4, rank 4 keeps the cup and rank 5 loses it; with 0 no rank does.
    return safe_rank >= 1 && placing.rank > safe_rank;
}

int CupChange(int cup, const Placing& placing) {
    const t_cup* step = Config::get_t_cup(cup);
    if (!step) return 0;
    // The rise is tested first, so a placing that meets both conditions goes up.
    if (CupRises(*step, placing)) return 1;
    return CupFalls(*step, placing) ? -1 : 0;
}

BattleReward ComputeBattleReward(const RewardBasis& basis) {
    const bool ranked = basis.online || basis.level <= kLastBeginnerLevel;
    const bool doubled = ranked && basis.box_zd_num < kDailyBonusWins;
    const int factor = doubled ? 2 : 1;
    const int exp = std::max(0, kExpOfRankZero - basis.personal_rank);
    // The cap applies after doubling. An online rank 1 with no wins today, 5 extra gold, a cap of
    // 1000 and 960 already won gives min(2 * (30 + 5), 40) = 40 gold.
    const int gold = std::min(factor * (exp + basis.extra_gold), basis.gold_cap - basis.battle_gold);
    // An unranked battle gives no experience, yet its gold still grows with the rank. Gold already
    // past the cap makes the remainder negative, which becomes 0 here.
    return {.exp = ranked ? factor * exp : 0, .gold = std::max(0, gold), .doubled = doubled};
}

void BookBattleEnd(kez::player_t& player, const protocol::game::smsg_battle_end& end) {
    // Wins stop counting at kDailyBonusWins, and also once box_zd_opened is no longer 0.
    if (end.battle_his().rank() == 1 && player.box_zd_opened() == 0 &&
        player.box_zd_num() < kDailyBonusWins) {
        player.set_box_zd_num(player.box_zd_num() + 1);
    }
    BookCup(player, end.cup());
    BookLoot(player, end.box_id(), end.gold());
    AddResource(player, kResourceExp, end.exp());
    player.set_battle_num(player.battle_num() + 1);
    AddProgressOfType(player, end.battle_his().type() != 0 ? kProgressTeamBattle : kProgressSingleBattle, 1);
}

void KeepBests(kez::player_t& player, const kez::battle_his_t& battle) {
    player.set_max_score(std::max(player.max_score(), battle.score()));
    player.set_max_sha(std::max(player.max_sha(), battle.sha()));
    player.set_max_lsha(std::max(player.max_lsha(), battle.lsha()));
}

void BookBattleEnd(kez::player_t& player, const protocol::game::smsg_offline_battle_end& end) {
    // Above the beginner levels the cup and experience in the message are ignored; chest and gold
    // are still booked.
    if (player.level() <= kLastBeginnerLevel) {
        BookCup(player, end.cup());
        AddResource(player, kResourceExp, end.exp());
    }
    BookLoot(player, end.box_id(), end.gold());
    AddProgressOfType(player, kProgressOfflineBattle, 1);
}

}  // namespace game::rules
