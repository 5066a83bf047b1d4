#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/battle/rankings.h"
#include "game/data/rules/battle_rewards.h"
#include "game/units/unit_records.h"

namespace game {

/// A player's record as the battle left it.
struct Finisher {
    battle_player player;
    int rank = 0;  ///< The team's in a team battle.
};

/// What a battle does to the cup badge.
enum class CupMove { kStay, kWinStar, kLoseStar, kTierUp, kTierDown, kLevelUp, kLevelDown };

/// Everything that the end screens show, fixed at the moment the battle ends: the server's rewards change the
/// player store while the screens are still up.
struct BattleOutcome {
    /// `account_level` is the one that the battle began with.
    static BattleOutcome SumUp(int account_level);

    /// Whether cups and experience are at stake.
    bool is_ranked() const {
        return Old_Self_Data.online || Old_Self_Data.level <= rules::kLastBeginnerLevel;
    }
    rules::Placing PlacingOf(const Finisher& finisher) const {
        return {team_battle, finisher.rank, finisher.player.score};
    }
    rules::BattleReward reward() const;
    CupMove cup_move() const;

    // What the share screen is to boast of; none leaves the earlier choice.
    std::optional<std::string_view> cup_share_type() const;
    std::optional<std::string_view> rank_share_type() const;

    bool team_battle = false;
    std::vector<Finisher> finishers;  ///< Best first, team by team.
    std::optional<Finisher> own;      ///< None when the local player never entered.
    Honours honours;
    rules::RewardBasis Old_Self_Data;
};

}  // namespace game
