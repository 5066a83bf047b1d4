/*
 * Takes a snapshot of a finished battle and works out from it the reward, the move of the cup
 * badge and what can be shared. SumUp alone reads the live battle and the player store; the other
 * methods use its copy and the rule tables, so they can be called later, repeatedly and in any
 * order. When the local player is not among the finishers, they answer with an empty reward, no
 * move and nothing to share.
 */
#include "game/aftermath/results/battle_outcome.h"

#include <algorithm>

#include "game/battle/battle_players.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

constexpr int kLastSharedTeamRank = 4;
constexpr int kLastGoodRank = 10;
constexpr int kLastSharedRank = 20;

// In a team battle the rank is the camp's place, so all members of the second camp get 2. In a
// single battle it is one more than the number already listed, which gives 1, 2, 3 without shared
// places, even for equal scores.
std::vector<Finisher> ListFinishers(bool team_battle) {
    const std::vector<CampScore> camps = RankCamps();
    std::vector<Finisher> finishers;
    for (const auto& unit : team_battle ? RankByTeam() : RankByScore()) {
        const auto ahead = team_battle
                               ? std::ranges::find(camps, unit->player.camp, &CampScore::camp) - camps.begin()
                               : std::ssize(finishers);
        finishers.push_back({unit->player, static_cast<int>(ahead) + 1});
    }
    return finishers;
}

/// In the top tier, which has no stars, the cup beyond the tier's first step is a level.
CupMove Fall(const t_cup& step, int cup) {
    // With a step.id of 30, a cup of 33 loses a level, while a cup of exactly 30 has none to lose
    // and drops a tier.
    if (step.max_star == 0 && cup > step.id) return CupMove::kLevelDown;
    if (step.max_star > 0 && step.star > 0) return CupMove::kLoseStar;
    // Reached with no star left to lose. A cup of 0 is the bottom, so it stays.
    return cup > 0 ? CupMove::kTierDown : CupMove::kStay;
}

// With a max_star of 5, a fourth star leads to a fifth, and a full five lead to the next tier.
CupMove Rise(const t_cup& step) {
    if (step.max_star == 0) return CupMove::kLevelUp;
    return step.star < step.max_star ? CupMove::kWinStar : CupMove::kTierUp;
}

}  // namespace

// Needs the player record to be loaded, and has to run before the server's rewards change it.
BattleOutcome BattleOutcome::SumUp(int account_level) {
    BattleOutcome outcome;
    // Whatever is not a single battle is handled as a team battle.
    outcome.team_battle = BattlePlayers::battle_type != battle_kind::kSingle;
    outcome.finishers = ListFinishers(outcome.team_battle);
    for (const Finisher& finisher : outcome.finishers) {
        if (BattlePlayers::me && finisher.player.guid == BattlePlayers::me->player.guid)
            outcome.own = finisher;
    }
    outcome.honours = AwardHonours();
    // The personal rank goes by score even in a team battle, where a finisher's rank is the
    // team's.
    outcome.Old_Self_Data = {.personal_rank = PlaceOf(RankByScore(), self::guid),
                             .online = BattlePlayers::settings.is_online,
                             .level = account_level,
                             .box_zd_num = self::player->box_zd_num(),
                             .extra_gold = self::get_out_attr(kAttrBattleGold),
                             .gold_cap = self::get_out_attr(kAttrBattleGoldCap),
                             .battle_gold = self::player->battle_gold()};
    return outcome;
}

rules::BattleReward BattleOutcome::reward() const {
    return own ? rules::ComputeBattleReward(Old_Self_Data) : rules::BattleReward{};
}

CupMove BattleOutcome::cup_move() const {
    const t_cup* step = own ? Config::get_t_cup(own->player.cup) : nullptr;
    // A negative max_star marks a step on which the badge does not move.
    if (!step || step->max_star < 0) return CupMove::kStay;
    if (rules::CupFalls(*step, PlacingOf(*own))) return Fall(*step, own->player.cup);
    return rules::CupRises(*step, PlacingOf(*own)) ? Rise(*step) : CupMove::kStay;
}

std::optional<std::string_view> BattleOutcome::cup_share_type() const {
    const t_cup* step = own ? Config::get_t_cup(own->player.cup) : nullptr;
    if (!step) return {};
    const rules::Placing placing = PlacingOf(*own);
    if (rules::CupRises(*step, placing)) return "cup";
    if (rules::CupFalls(*step, placing)) return "cup_down";
    if (rules::SafeRank(*step, placing) == 0) return "cup_normal";
    return {};
}

std::optional<std::string_view> BattleOutcome::rank_share_type() const {
    // The bound for teams is lower because their rank counts teams and not players.
    if (!own || own->rank > (team_battle ? kLastSharedTeamRank : kLastSharedRank)) return {};
    if (own->rank == 1) return "battle_mvp";
    // In a single battle rank 7 gives battle_better and rank 15 battle_general; a team's rank 3
    // gives battle_general, since the better grade is for single battles.
    return !team_battle && own->rank <= kLastGoodRank ? "battle_better" : "battle_general";
}

}  // namespace game
