/*
 * Handles a player's roles: choosing the one to play, crafting one from fragments and raising its
 * level. Requests name an owned role by guid, but crafting names a template id, as no role exists
 * yet. Checks run on the loaded player, costs are taken from that copy, and one save at the end
 * stores the result.
 */
#include "game/data/rules/role_costs.h"
#include "game/data/tables/config.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

// Finds a role among the player's own, which also keeps a client from naming somebody else's.
// LevelUp changes the role through the returned pointer and then saves the player, so it must lead
// to the player's role and not to a copy.
std::shared_ptr<kez::role_t> OwnedRole(const Player& player, std::uint64_t guid) {
    auto role = rules::FindRole(player.roles, guid);
    if (!role) throw Refusal("Server_not_owned");
    return role;
}

void Deploy(const Request& request) {
    const std::uint64_t guid = request.Read<pb::cmsg_role_on>().role_guid();
    Player player = request.services.players.Load(request.guid);
    player.record.set_role_on(OwnedRole(player, guid)->guid());
    request.services.players.Save(player);
    request.Reply(SMSG_ROLE_ON);
}

void Craft(const Request& request) {
    const int id = request.Read<pb::cmsg_role_hecheng>().role_id();
    Player player = request.services.players.Load(request.guid);
    const game::t_role* row = game::Config::get_t_role(id);
    // The id comes from the client, so templates that aren't playable or are obtained in another
    // way are refused here.
    if (!row || row->type != game::t_role::kPlayable || row->get_type != game::t_role::kByFragments)
        throw Refusal("Server_bad_request");
    // A player holds a template once at most through crafting; a second attempt is refused before
    // it costs fragments.
    if (rules::FindRoleOfTemplate(player.roles, id)) throw Refusal("Server_owned");
    if (!rules::CanCraft(player.record, player.roles, *row)) throw Refusal("Server_short_fragments");
    rules::RemoveItem(player.record, row->suipian_id, row->suipian_cost);
    // The reply carries the new role because the client needs its guid for later deploy and
    // level-up requests.
    pb::smsg_role_hecheng reply;
    *reply.mutable_role() = *request.services.players.GrantRole(player, id);
    request.services.players.Save(player);
    request.Reply(SMSG_ROLE_HECHENG, reply);
}

void LevelUp(const Request& request) {
    const std::uint64_t guid = request.Read<pb::cmsg_role_levelup>().role_guid();
    Player player = request.services.players.Load(request.guid);
    const auto role = OwnedRole(player, guid);
    const game::t_role* row = game::Config::get_t_role(role->template_id());
    if (!row) throw Refusal("Server_bad_request");
    // Worked out once and used for both the shortage check and the charge, so the two agree even
    // if a timed bonus ends in between.
    const auto prices = rules::OutAttrsOf(player.record, player.roles, request.services.now());
    switch (rules::LevelUpShortage(player.record, *row, role->level(), prices)) {
        case rules::LevelShortage::kTopLevel:
            throw Refusal("Server_top_level");
        case rules::LevelShortage::kFragments:
            throw Refusal("Server_short_fragments");
        case rules::LevelShortage::kGold:
            throw Refusal("Server_short_gold");
        case rules::LevelShortage::kNone:
            break;
    }
    // NextLevelCost is dereferenced unchecked. That relies on the switch above, which lets just
    // kNone through and has thrown for a role at top level.
    rules::LevelUp(player.record, *row, *role, *rules::NextLevelCost(*row, role->level(), prices));
    request.services.players.Save(player);
    request.Reply(SMSG_ROLE_LEVELUP);
    request.services.PushBalances(player.record);
}

}  // namespace

Routes RoleRoutes() {
    return {
        {CMSG_ROLE_ON, {Deploy}},
        {CMSG_ROLE_HECHENG, {Craft}},
        {CMSG_ROLE_LEVELUP, {LevelUp}},
    };
}

}  // namespace localserver
