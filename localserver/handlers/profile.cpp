/*
 * Lets a player edit his own profile: sex and region, signature, and name. Each handler reads the
 * request, loads the player, changes that loaded copy, saves it and replies without a body. Every
 * refusal is thrown before the save, so a refused request leaves the stored record as it was.
 */
#include "engine/core/utf8.h"
#include "game/data/rules/profile_rules.h"
#include "game/data/tables/config.h"
#include "game/net/proto/profile.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

void ModifyData(const Request& request) {
    const auto data = request.Read<pb::cmsg_player_data>();
    // The region must be a row of the table, since its id is stored as sent and later shown to
    // others, for instance on the rank board.
    if (data.sex() < 0 || data.sex() > rules::kGirl || !game::Config::t_regions.Find(data.region_id()))
        throw Refusal("Server_bad_request");
    Player player = request.services.players.Load(request.guid);
    player.record.set_sex(data.sex());
    player.record.set_region_id(data.region_id());
    request.services.players.Save(player);
    request.Reply(SMSG_MODIFY_DATA);
}

void Signature(const Request& request) {
    const std::string info = request.Read<pb::cmsg_infomation>().info();
    // The limit counts UTF-16 units, not bytes or characters: an emoji outside the basic plane
    // uses up two.
    if (engine::Utf16Length(info) > rules::kLongestSignature || !rules::IsProfileText(info, true))
        throw Refusal("Server_bad_text");
    Player player = request.services.players.Load(request.guid);
    player.record.set_infomation(info);
    request.services.players.Save(player);
    request.Reply(SMSG_INFOMATION);
}

void Rename(const Request& request) {
    const std::string name = request.Read<pb::cmsg_player_name>().name();
    if (engine::Utf16Length(name) > rules::kLongestName || !rules::IsProfileText(name, false))
        throw Refusal("Server_bad_text");
    Player player = request.services.players.Load(request.guid);
    // Asked of the record before rules::Rename changes it.
    if (!rules::MayRename(player.record)) throw Refusal("Server_no_rename_card");
    rules::Rename(player.record, name);
    request.services.players.Save(player);
    request.Reply(SMSG_CHANGE_NAME);
}

}  // namespace

Routes ProfileRoutes() {
    return {{CMSG_MODIFY_DATA, {ModifyData}}, {CMSG_INFOMATION, {Signature}}, {CMSG_CHANGE_NAME, {Rename}}};
}

}  // namespace localserver
