#include <algorithm>

#include "game/data/rules/bonuses.h"
#include "game/data/tables/config.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/rank.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;

/// The field of the stored player that a leaderboard ranks by.
int RankedValue(const kez::player_t& player, int board) {
    switch (board) {
        case 0:
            return player.cup();
        case 1:
            return player.achieve_point();
        case 2:
            return player.max_score();
        case 3:
            return player.max_sha();
        case 4:
            return player.max_lsha();
        default:
            throw Refusal("Server_bad_request");
    }
}

/// Every stored player, best first, as long as the board's row allows.
void Rank(const Request& request) {
    Services& services = request.services;
    const int board = request.Read<pb::cmsg_rank>().id();
    const game::tdic_rank_type* type = game::Config::get_t_rank_type(board);
    if (!type) throw Refusal("Server_bad_request");
    if (!services.whole_store_reads.Take(request.guid, services.sessions.AddressOf(request.session),
                                         services.now()))
        throw Refusal("Server_asking_too_often");

    std::vector<kez::player_t> players;
    for (const Database::Row& row : services.database.Run("SELECT guid FROM players")) {
        if (std::optional<Player> player = services.players.Readable(row.number(0)))
            players.push_back(std::move(player->record));
    }
    std::ranges::stable_sort(players, std::greater(),
                             [board](const kez::player_t& player) { return RankedValue(player, board); });
    if (std::ssize(players) > type->num) players.resize(std::max(type->num, 0));

    pb::smsg_rank reply;
    kez::rank_t& rank = *reply.mutable_rank();
    rank.set_guid(request.guid);
    for (const kez::player_t& player : players) {
        rank.add_player_guid(player.guid());
        rank.add_name(player.name());
        rank.add_sex(player.sex());
        rank.add_level(player.level());
        rank.add_avatar(player.avatar_on());
        rank.add_toukuang(player.toukuang_on());
        rank.add_region_id(player.region_id());
        rank.add_name_color(game::rules::NameColor(player, services.now()));
        rank.add_value(RankedValue(player, board));
    }
    request.Reply(SMSG_RANK, reply);
}

}  // namespace

Routes RankRoutes() { return {{CMSG_RANK, {Rank}}}; }

}  // namespace localserver
