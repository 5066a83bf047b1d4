/*
 * Handles requests to put on an avatar, a head frame or a piece of fashion. Each handler loads the
 * player, refuses an item that he does not own, notes the choice in his record, saves, and answers
 * with an opcode alone.
 */
#include <algorithm>

#include "game/data/rules/possessions.h"
#include "game/data/tables/config.h"
#include "game/net/proto/profile.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

void WearAvatar(const Request& request) {
    const int id = request.Read<pb::cmsg_avatar_on>().id();
    Player player = request.services.players.Load(request.guid);
    // Owned ids are the only ones accepted, so an unknown id is refused here too, without a look
    // at the tables.
    if (!rules::Contains(player.record.avatar(), id)) throw Refusal("Server_not_owned");
    player.record.set_avatar_on(id);
    request.services.players.Save(player);
    request.Reply(SMSG_AVATAR_ON);
}

void WearHeadFrame(const Request& request) {
    const int id = request.Read<pb::cmsg_toukuang_on>().id();
    Player player = request.services.players.Load(request.guid);
    if (!rules::Contains(player.record.toukuang(), id)) throw Refusal("Server_not_owned");
    player.record.set_toukuang_on(id);
    request.services.players.Save(player);
    request.Reply(SMSG_TOUKUANG_ON);
}

/// Id 0 takes off what the kind's slot holds.
void WearFashion(const Request& request) {
    const auto wear = request.Read<pb::cmsg_fashion_on>();
    Player player = request.services.players.Load(request.guid);
    if (wear.id() != 0) {
        const game::t_fashion* row = game::Config::get_t_fashion(wear.id());
        // The client sends kind and id separately. Without the comparison, an owned item of one
        // kind could be put in the slot of another.
        if (!row || row->type != wear.type()) throw Refusal("Server_bad_request");
        // Id 0 never gets this far, as taking something off needs no ownership.
        if (!rules::Contains(player.record.fashion_id(), wear.id())) throw Refusal("Server_not_owned");
    } else if (std::ranges::none_of(game::Config::t_fashions,
                                    [&](const auto& entry) { return entry.second.type == wear.type(); })) {
        // With id 0 there is no row to compare, so the kind is accepted if at least one fashion in
        // the table has it. A made-up kind is refused before it reaches the record.
        throw Refusal("Server_bad_request");
    }
    rules::WearFashion(player.record, wear.type(), wear.id());
    request.services.players.Save(player);
    request.Reply(SMSG_FASHION_ON);
}

}  // namespace

Routes LookRoutes() {
    return {
        {CMSG_AVATAR_ON, {WearAvatar}},
        {CMSG_TOUKUANG_ON, {WearHeadFrame}},
        {CMSG_FASHION_ON, {WearFashion}},
    };
}

}  // namespace localserver
