/*
 * Hands out rewards that aren't bought: gift codes, the claims for a first recharge and for month
 * and year cards, and jewels for watched videos. Each handler checks the claim against the loaded
 * player, marks it as used on that same copy, and then grants, so that mark and reward belong to
 * one change of the player.
 */
#include <cctype>

#include "game/data/rules/card_claims.h"
#include "game/data/rules/economy.h"
#include "game/data/tables/config.h"
#include "game/net/proto/reward.pb.h"
#include "localserver/handlers/grant_reply.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
using game::Rds;
using enum game::rules::CardClaim;
using enum game::rules::FirstRecharge;

struct GiftCode {
    int batch;  ///< What a player's record remembers of it.
    std::string_view code;
    int gold;
    int jewels;
};

// Codes must be written here in capitals without spaces, as typed input is brought to that form
// before the comparison. A batch number must not be used again for a new code: players who
// redeemed SNOWDAY carry batch 1 and would be refused.
constexpr GiftCode kGiftCodes[] = {{1, "SNOWDAY", 500, 50}, {2, "FIRSTFLAKE", 200, 20}};

/// Forgives the case and the spaces of a typed or pasted code.
std::string Normalised(std::string_view typed) {
    // For example, " snow Day" becomes "SNOWDAY".
    std::string code;
    // Read as unsigned because isspace and toupper are undefined for negative values, which bytes
    // of non-ASCII text can have as plain char.
    for (const unsigned char letter : typed) {
        if (!std::isspace(letter)) code += static_cast<char>(std::toupper(letter));
    }
    return code;
}

void RedeemGiftCode(const Request& request) {
    const auto gift =
        std::ranges::find(kGiftCodes, Normalised(request.Read<pb::cmsg_libao>().code()), &GiftCode::code);
    if (gift == std::end(kGiftCodes)) throw Refusal("Server_unknown_code");
    Player player = request.services.players.Load(request.guid);
    if (game::rules::Contains(player.record.libao_nums(), gift->batch)) throw Refusal("Server_used_code");
    // Marked before the grant, since this handler does no save of its own afterwards.
    player.record.add_libao_nums(gift->batch);
    GrantAndReply<pb::smsg_libao>(request, player,
                                  {{game::kRewardResource, game::kResourceGold, gift->gold},
                                   {game::kRewardResource, game::kResourceJewel, gift->jewels}},
                                  SMSG_LIBAO);
}

// Refuses a claim that is unknown, not earned or already taken, and otherwise marks it on the
// loaded player. Nothing is stored here; the caller goes on to grant.
void MarkCardClaim(kez::player_t& player, int claim, std::uint64_t now) {
    const auto require = [](bool earned, bool claimed) {
        if (!earned) throw Refusal("Server_not_earned");
        if (claimed) throw Refusal("Server_claimed");
    };
    switch (claim) {
        case kFirstRecharge:
            require(player.first_recharge() != kNotRecharged, player.first_recharge() == kRewardTaken);
            break;
        case kMonthCard:
            // A running year card suspends the month card's claim. With nian_time 300 and yue_time
            // 500, the year claim is open at 299, the month claim from 300 to 499, and neither at
            // 500.
            require(now < player.yue_time() && now >= player.nian_time(), player.yue_reward() != 0);
            break;
        case kYearCard:
            require(now < player.nian_time(), player.nian_reward() != 0);
            break;
        default:
            throw Refusal("Server_bad_request");
    }
    // The cast is sound because the switch has let through just the three known claims.
    game::rules::MarkCardClaimed(player, static_cast<game::rules::CardClaim>(claim));
}

void ClaimCardReward(const Request& request) {
    const int claim = request.Read<pb::cmsg_vip_reward>().type();
    Player player = request.services.players.Load(request.guid);
    MarkCardClaim(player.record, claim, request.services.now());
    // The claim comes from the client and indexes an array here, so MarkCardClaim has to run first
    // to refuse other values.
    const game::tdic_itembox* box = game::Config::get_t_item_box(game::rules::kClaimBoxes[claim]);
    // A missing box is an error in the server's tables, not in the request, hence no Refusal. The
    // mark made above is lost with the local copy.
    if (!box)
        throw std::runtime_error("t_itembox has no row " + std::to_string(game::rules::kClaimBoxes[claim]));
    GrantAndReply<pb::smsg_vip_reward>(request, player, box->rewards, SMSG_VIP_REWARD);
}

void RewardVideo(const Request& request) {
    namespace rules = game::rules;
    Player player = request.services.players.Load(request.guid);
    kez::player_t& record = player.record;
    const std::uint64_t now = request.services.now();
    // The count is compared before it is raised, so exactly kVideosPerDay videos pay while it
    // starts from 0.
    if (record.advertisement_num() >= rules::kVideosPerDay) throw Refusal("Server_daily_limit");
    record.set_advertisement_num(record.advertisement_num() + 1);
    record.set_advertisement_time(now);
    rules::AddResource(record, game::kResourceJewel, rules::kJewelsPerVideo);
    request.services.players.Save(player);
    request.Reply(SMSG_ADVERTISEMENT);
    // The reply has no body, so the new jewel balance reaches the client through this push.
    request.services.PushBalances(record);
}

}  // namespace

Routes RewardRoutes() {
    return {
        {CMSG_LIBAO, {RedeemGiftCode}},
        {CMSG_VIP_REWARD, {ClaimCardReward}},
        {CMSG_ADVERTISEMENT, {RewardVideo}},
    };
}

}  // namespace localserver
