/*
 * Answers a request for a leaderboard with the best stored players. The board's table row says how
 * many to list, a quota limits how often the store may be searched, and the reply is built as
 * parallel lists, one entry per player in each.
 */
#include <algorithm>
#include <vector>

#include "game/data/rules/bonuses.h"
#include "game/data/tables/config.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/rank.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;

/// Every stored player, best first, as long as the board's row allows.
void Rank(const Request& request) {
    Services& services = request.services;
    const int board = request.Read<pb::cmsg_rank>().id();
    const game::tdic_rank_type* type = game::Config::get_t_rank_type(board);
    if (!type) throw Refusal("Server_bad_request");
    // The quota is taken before the store is read, and is keyed by both the player and his
    // address.
    if (!services.whole_store_reads.Take(request.guid, services.sessions.AddressOf(request.session),
                                         services.now()))
        throw Refusal("Server_asking_too_often");

    // A table row alone is not enough: the id must also lie in 0 to kBoards - 1 before Best and
    // BoardValue get it.
    if (board < 0 || board >= kBoards) throw Refusal("Server_bad_request");
    // A negative num becomes 0; cast unclamped to size_t, -1 would ask for an enormous number of
    // players.
    const std::vector<kez::player_t> players =
        services.players.Best(board, static_cast<std::size_t>(std::max(type->num, 0)));

    pb::smsg_rank reply;
    kez::rank_t& rank = *reply.mutable_rank();
    rank.set_guid(request.guid);
    // Entry i of every list describes the same player, so each pass must add to all of them.
    for (const kez::player_t& player : players) {
        rank.add_player_guid(player.guid());
        rank.add_name(player.name());
        rank.add_sex(player.sex());
        rank.add_level(player.level());
        rank.add_avatar(player.avatar_on());
        rank.add_toukuang(player.toukuang_on());
        rank.add_region_id(player.region_id());
        rank.add_name_color(game::rules::NameColor(player, services.now()));
        rank.add_value(BoardValue(player, board));
    }
    request.Reply(SMSG_RANK, reply);
}

}  // namespace

Routes RankRoutes() { return {{CMSG_RANK, {Rank}}}; }

}  // namespace localserver
