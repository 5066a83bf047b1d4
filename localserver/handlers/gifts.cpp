/*
 * Passes gold between friends in two steps. Give adds it to the relations row that the receiver
 * owns for the giver, and Collect moves the sum of the player's own rows into his record. The
 * giver's social_golds lists whom he has served, which bars a second gift to the same player and
 * caps their number.
 */
#include "game/net/proto/social.pb.h"

#include "game/data/rules/possessions.h"
#include "game/data/rules/social.h"
#include "game/data/tables/config.h"
#include "localserver/handlers/handlers.h"
#include "localserver/handlers/relations.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

/// The gift costs the giver nothing: it waits on the receiver's side of the friendship until collected.
void Give(const Request& request) {
    Services& services = request.services;
    const std::uint64_t receiver = request.Read<pb::cmsg_social_gift>().target_guid();
    // Friendship must hold in both directions, because the gold is kept on the receiver's row for
    // the giver, not on the giver's own.
    if (KindOf(services, request.guid, receiver) != kFriend ||
        KindOf(services, receiver, request.guid) != kFriend)
        throw Refusal("Server_not_friend");
    Player giver = services.players.Load(request.guid);
    if (rules::Contains(giver.record.social_golds(), receiver)) throw Refusal("Server_gift_given");
    if (giver.record.social_golds_size() >= rules::kMostGiftsADay) throw Refusal("Server_no_gifts_left");
    giver.record.add_social_golds(receiver);
    services.players.Save(giver);
    // Adds to what is there, so gifts not yet collected pile up: two of them leave twice kGiftGold
    // on the row.
    services.database.Run("UPDATE relations SET gold = gold + ? WHERE owner = ? AND target = ?",
                          {static_cast<std::uint64_t>(rules::kGiftGold), receiver, request.guid});
    request.Reply(SMSG_SOCIAL_GIFT);

    pb::smsg_social_gift_receive notice;
    notice.set_target_guid(request.guid);
    notice.set_gold(CardOf(services, receiver, request.guid).gold());
    services.Push(receiver, SMSG_SOCIAL_GIFT_RECEIVE, notice);
}

void Collect(const Request& request) {
    Services& services = request.services;
    // The sum over no rows is NULL in SQL, which coalesce turns into 0, so a player without
    // relations gets an ordinary answer.
    const auto gold = static_cast<int>(
        services.database.Run("SELECT coalesce(sum(gold), 0) FROM relations WHERE owner = ?", {request.guid})
            .at(0)
            .number(0));
    // Cleared only after the sum is read; the other way round the gifts would be lost.
    services.database.Run("UPDATE relations SET gold = 0 WHERE owner = ?", {request.guid});
    Player player = services.players.Load(request.guid);
    if (gold > 0) rules::AddResource(player.record, game::kResourceGold, gold);
    services.players.Save(player);
    request.Reply(SMSG_SOCIAL_GIFT_GET);
    services.PushBalances(player.record);
}

}  // namespace

Routes GiftRoutes() { return {{CMSG_SOCIAL_GIFT, {Give}}, {CMSG_SOCIAL_GIFT_GET, {Collect}}}; }

}  // namespace localserver
