#pragma once

#include "game/net/proto/fwd.h"

/// The rewards of the recharge offers: the first recharge's, and each VIP card's while the card runs. The
/// hall claims them and the local server grants them by these.
namespace game::rules {

/// Values of `player_t::first_recharge`.
enum FirstRecharge : int { kNotRecharged, kRewardWaits, kRewardTaken };

/// Values of `cmsg_vip_reward::type`.
enum CardClaim : int { kFirstRecharge, kMonthCard, kYearCard };

/// The t_itembox row whose rewards each claim gives, by claim.
inline constexpr int kClaimBoxes[] = {1001, 100201, 100301};

/// A recharge lets the first recharge's reward wait, unless the player has recharged before.
void NoteRecharge(kez::player_t& player);

/// Books the claim's reward as taken.
void MarkCardClaimed(kez::player_t& player, CardClaim claim);

}  // namespace game::rules
