/*
 * Moves the claim marks in the player record; whether a claim is due is not checked here.
 */
#include "game/data/rules/card_claims.h"

#include "game/net/proto/records/player.pb.h"

namespace game::rules {

void NoteRecharge(kez::player_t& player) {
    // Only the first state moves on, so a later recharge cannot bring back a reward already taken.
    if (player.first_recharge() == kNotRecharged) player.set_first_recharge(kRewardWaits);
}

void MarkCardClaimed(kez::player_t& player, CardClaim claim) {
    switch (claim) {
        case kFirstRecharge:
            return player.set_first_recharge(kRewardTaken);
        case kMonthCard:
            return player.set_yue_reward(1);
        case kYearCard:
            return player.set_nian_reward(1);
    }
}

}  // namespace game::rules
