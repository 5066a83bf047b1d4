#include "game/net/proto/team.pb.h"

#include "localserver/handlers/handlers.h"
#include "localserver/handlers/seat_offer.h"

namespace localserver {
namespace {

using enum opclient_t;

constexpr int kLeader = 1;
constexpr int kBattleFound = 1;

/// Values of the `op` of a match request and its reply.
enum MatchOp : int { kStartMatching = 1, kStopMatching = 2 };

pb::msg_team Describe(Services& services, const Team& team) {
    pb::msg_team message;
    message.set_team_id(team.id);
    message.set_team_type(kFreeTeam);
    for (const std::uint64_t guid : team.members)
        *message.add_member()->mutable_player() = CardOf(services, guid);
    message.mutable_member(0)->set_member_type(kLeader);
    return message;
}

void PushToTeam(Services& services, const Team& team, opclient_t opcode,
                const google::protobuf::Message& message) {
    for (const std::uint64_t guid : team.members) services.Push(guid, opcode, message);
}

void RequireUnattached(const Request& request) {
    if (request.services.teams.TeamOf(request.guid)) throw Refusal("Server_in_team");
    if (request.services.relay.SeatInPlay(request.guid)) throw Refusal("Server_in_battle");
}

void CreateTeam(const Request& request) {
    // A paid team needs the token service.
    if (request.Read<pb::cmsg_team_create>().team_type() != kFreeTeam) throw Refusal("Server_unsupported");
    RequireUnattached(request);
    pb::smsg_team_create reply;
    *reply.mutable_team() = Describe(request.services, request.services.teams.Create(request.guid));
    request.Reply(SMSG_TEAM_CREATE, reply);
}

void JoinTeam(const Request& request) {
    Services& services = request.services;
    Team* team = services.teams.TeamOf(request.Read<pb::cmsg_team_join>().player_guid());
    RequireUnattached(request);
    if (!team) throw Refusal("Server_no_team");
    if (std::ssize(team->members) >= services.settings.battle.team_size) throw Refusal("Server_team_full");

    pb::smsg_team_other_join notice;
    *notice.mutable_member()->mutable_player() = CardOf(services, request.guid);
    PushToTeam(services, *team, SMSG_TEAM_OTHER_JOIN, notice);
    team->members.push_back(request.guid);
    pb::smsg_team_join reply;
    *reply.mutable_team() = Describe(services, *team);
    request.Reply(SMSG_TEAM_JOIN, reply);
}

void ExitTeam(const Request& request) {
    if (!LeaveTeam(request.services, request.guid)) throw Refusal("Server_no_team");
}

/// Robots fill the other seats, so the search is over as soon as it starts.
void SendToBattle(Services& services, const Team& team) {
    std::vector<pb::msg_battle_player_info> cards;
    for (const std::uint64_t guid : team.members) cards.push_back(CardOf(services, guid));
    services.relay.SeatCamp(BattleType::kTeam, cards, services.database.NewGuid());
    for (const std::uint64_t guid : team.members) {
        auto notice = SeatOffer<pb::smsg_hall_team_match_notice>(services, *services.relay.SeatInPlay(guid));
        notice.set_type(kBattleFound);
        services.Push(guid, SMSG_MATCH_TEAM_NOTICE, notice);
    }
    services.teams.Disband(team.id);
}

void Match(const Request& request) {
    Services& services = request.services;
    const bool start = request.Read<pb::cmsg_hall_match_team>().op() == kStartMatching;
    const Team* team = services.teams.TeamOf(request.guid);
    if (!team) throw Refusal("Server_no_team");
    if (team->members.front() != request.guid) throw Refusal("Server_not_leader");

    pb::smsg_hall_match_team state;
    state.set_begin(services.now());
    state.set_op(start ? kStartMatching : kStopMatching);
    PushToTeam(services, *team, SMSG_MATCH_TEAM_OP, state);
    if (start) SendToBattle(services, *team);
}

}  // namespace

bool LeaveTeam(Services& services, std::uint64_t guid) {
    Team* team = services.teams.TeamOf(guid);
    if (!team) return false;
    std::erase(team->members, guid);
    pb::smsg_team_exit notice;
    notice.set_player_guid(guid);
    if (team->members.empty()) {
        services.teams.Disband(team->id);
    } else {
        notice.set_leader_guid(team->members.front());
        PushToTeam(services, *team, SMSG_TEAM_EXIT, notice);
    }
    services.Push(guid, SMSG_TEAM_EXIT, notice);
    return true;
}

Routes TeamRoutes() {
    return {
        {CMSG_TEAM_CREATE, {CreateTeam}},
        {CMSG_TEAM_JOIN, {JoinTeam}},
        {CMSG_TEAM_EXIT, {ExitTeam}},
        {CMSG_MATCH_TEAM_OP, {Match}},
    };
}

}  // namespace localserver
