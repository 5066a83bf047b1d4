/*
 * Runs teams from creation to battle: players join, invite, chat and leave, the leader starts a
 * search, and a team that has searched long enough is seated and disbanded. The members are kept
 * in order of joining and the first is the leader, so no separate field names him. A search is on
 * while searching_since holds a time; joining and inviting are refused then, and a departure ends
 * it. Changes are pushed to the whole team, and often that push is also the asker's answer.
 * LeaveTeam is open to other handlers, which use it when a player changes connection.
 */
#include "game/data/rules/social.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/team.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/handlers/seat_offer.h"

namespace localserver {
namespace {

using enum opclient_t;

constexpr int kBattleFound = 1;
/// Values of msg_team_info::status.
constexpr int kIdle = 1;
constexpr int kCannotJoin = 2;
constexpr int kMostRecommended = 10;
constexpr int kMostListed = 10;

/// Values of the `op` of a match request and its reply.
enum MatchOp : int { kStartMatching = 1, kStopMatching = 2 };

// The team must have a member, since the first one is marked as leader after the loop.
pb::msg_team Describe(Services& services, const Team& team) {
    pb::msg_team message;
    message.set_team_id(team.id);
    message.set_team_type(kFreeTeam);
    for (const std::uint64_t guid : team.members)
        *message.add_member()->mutable_player() = CardOf(services, guid);
    message.mutable_member(0)->set_member_type(game::rules::kTeamLeader);
    return message;
}

pb::msg_team_player ShortCard(Services& services, std::uint64_t guid) {
    const kez::player_t player = services.players.Load(guid).record;
    pb::msg_team_player card;
    card.set_guid(guid);
    card.set_name(player.name());
    card.set_sex(player.sex());
    card.set_avatar(player.avatar_on());
    card.set_toukuang(player.toukuang_on());
    card.set_cup(player.cup());
    card.set_name_color(game::rules::NameColor(player, services.now()));
    return card;
}

void PushToTeam(Services& services, const Team& team, opclient_t opcode,
                const google::protobuf::Message& message) {
    for (const std::uint64_t guid : team.members) services.Push(guid, opcode, message);
}

// For a player who is about to enter a team: he may be neither in one nor hold a seat in a battle
// that is still on.
void RequireUnattached(Services& services, std::uint64_t guid) {
    if (services.teams.TeamOf(guid)) throw Refusal("Server_in_team");
    if (services.relay.SeatInPlay(guid)) throw Refusal("Server_in_battle");
}

// Returns the stored team, not a copy, so changes through it count. The reference must not be used
// once the team has been disbanded.
Team& OwnTeam(const Request& request) {
    Team* team = request.services.teams.TeamOf(request.guid);
    if (!team) throw Refusal("Server_no_team");
    return *team;
}

/// A change of members ends a search, since the battle would be for another party.
void StopSearching(Services& services, Team& team) {
    // Without a search nobody is told anything, so callers need not check first.
    if (!team.searching_since) return;
    team.searching_since.reset();
    pb::smsg_hall_match_team state;
    state.set_begin(services.now());
    state.set_op(kStopMatching);
    PushToTeam(services, team, SMSG_MATCH_TEAM_OP, state);
}

/// Tells everyone, the one who leaves included, and hands the lead on when the leader goes.
void RemoveMember(Services& services, Team& team, std::uint64_t guid, opclient_t opcode,
                  const google::protobuf::Message& notice) {
    // Both messages go out before the erase below, so the one who leaves also learns that the
    // search has stopped and that he is out.
    StopSearching(services, team);
    PushToTeam(services, team, opcode, notice);
    // Erasing keeps the order of the rest, and that is what passes on the lead: from 7, 9, 12 the
    // departure of 7 leaves 9 in front.
    std::erase(team.members, guid);
    // He no longer speaks for the team, should he come back to it.
    std::erase_if(team.invitations, [guid](const auto& invitation) { return invitation.first == guid; });
    // Comes last because it ends the team; callers must not touch their reference after this
    // function.
    if (team.members.empty()) services.teams.Disband(team.id);
}

// The creator becomes the first member and so the leader.
void CreateTeam(const Request& request) {
    // A paid team needs the token service.
    if (request.Read<pb::cmsg_team_create>().team_type() != kFreeTeam) throw Refusal("Server_unsupported");
    RequireUnattached(request.services, request.guid);
    pb::smsg_team_create reply;
    *reply.mutable_team() = Describe(request.services, request.services.teams.Create(request.guid));
    request.Reply(SMSG_TEAM_CREATE, reply);
}

void JoinTeam(const Request& request) {
    Services& services = request.services;
    const std::uint64_t named = request.Read<pb::cmsg_team_join>().player_guid();
    // The player named may be any member. A missing team is reported only after the asker's own
    // state has been checked.
    Team* team = services.teams.TeamOf(named);
    RequireUnattached(services, request.guid);
    if (!team) throw Refusal("Server_no_team");
    // The team list offers every team by its leader; any other member can only be named by whom he invited.
    if (named != team->members.front() && !team->invitations.contains({named, request.guid}))
        throw Refusal("Server_not_invited");
    if (std::ssize(team->members) >= services.settings.battle.team_size) throw Refusal("Server_team_full");
    if (team->searching_since) throw Refusal("Server_team_searching");
    // Last of the checks, so a join refused for another reason does not use up the allowance.
    if (!services.team_joins.Take(request.guid, services.sessions.AddressOf(request.session), services.now()))
        throw Refusal("Server_too_many_joins");

    pb::smsg_team_other_join notice;
    *notice.mutable_member()->mutable_player() = CardOf(services, request.guid);
    // Sent before the newcomer is added, so only the earlier members get it. He receives the whole
    // team in the reply, himself included.
    PushToTeam(services, *team, SMSG_TEAM_OTHER_JOIN, notice);
    team->members.push_back(request.guid);
    // Drops each invitation to him in this team, whoever sent it. After leaving he needs a new
    // one, unless he names the leader.
    std::erase_if(team->invitations,
                  [&](const auto& invitation) { return invitation.second == request.guid; });
    pb::smsg_team_join reply;
    *reply.mutable_team() = Describe(services, *team);
    request.Reply(SMSG_TEAM_JOIN, reply);
}

// Sends no reply of its own: the exit notice from LeaveTeam reaches the leaver as well.
void ExitTeam(const Request& request) {
    if (!LeaveTeam(request.services, request.guid)) throw Refusal("Server_no_team");
}

void Kick(const Request& request) {
    Services& services = request.services;
    const std::uint64_t target = request.Read<pb::cmsg_team_kick>().target_guid();
    Team& team = OwnTeam(request);
    if (team.members.front() != request.guid) throw Refusal("Server_not_leader");
    // The leader cannot kick himself; he has to leave, which passes the lead on.
    if (target == request.guid || std::ranges::count(team.members, target) == 0)
        throw Refusal("Server_no_player");
    pb::smsg_team_kick notice;
    notice.set_player_guid(target);
    // The kicked player is still a member when the notice goes out, so he gets it too.
    RemoveMember(services, team, target, SMSG_TEAM_KICK, notice);
}

/// Players who are signed in and free to join, newest connection last.
void Recommend(const Request& request) {
    Services& services = request.services;
    // Called for its refusal alone: someone without a team has nothing to recommend players for.
    OwnTeam(request);
    pb::smsg_team_tuijian reply;
    for (const std::uint64_t guid : services.sessions.SignedIn()) {
        if (reply.players_size() >= kMostRecommended) break;
        if (guid == request.guid || services.teams.TeamOf(guid) || services.relay.SeatInPlay(guid)) continue;
        *reply.add_players() = ShortCard(services, guid);
    }
    request.Reply(SMSG_TEAM_TUIJIAN, reply);
}

// Any member may invite, not just the leader. The checks on the team match those in JoinTeam, so
// an invitation is not sent to a team that could not be entered at that moment.
void Invite(const Request& request) {
    Services& services = request.services;
    const std::uint64_t target = request.Read<pb::cmsg_team_invert>().target_guid();
    Team& team = OwnTeam(request);
    if (target == request.guid || services.sessions.SessionOf(target) == 0)
        throw Refusal("Server_not_online");
    if (services.teams.TeamOf(target)) throw Refusal("Server_other_team");
    if (team.searching_since) throw Refusal("Server_team_searching");
    // There would be no seat for whoever took it up.
    if (std::ssize(team.members) >= services.settings.battle.team_size) throw Refusal("Server_team_full");
    if (!services.invitations.Take(request.guid, services.sessions.AddressOf(request.session),
                                   services.now()))
        throw Refusal("Server_too_many_invitations");

    pb::smsg_team_invert invitation;
    *invitation.mutable_player() = ShortCard(services, request.guid);
    invitation.set_team_type(kFreeTeam);
    // Remembered as inviter and invited, the pair that JoinTeam looks for when the player named is
    // not the leader.
    team.invitations.emplace(request.guid, target);
    services.Push(target, SMSG_TEAM_INVERT, invitation);
    pb::smsg_team_invert_from sent;
    sent.set_target_guid(target);
    request.Reply(SMSG_TEAM_INVERT_FROM, sent);
}

void Chat(const Request& request) {
    const std::string text = request.Read<pb::cmsg_team_chat>().text();
    if (!game::rules::IsSendableLine(text, game::rules::kLongestTeamChat))
        throw Refusal("Server_bad_request");
    const Team& team = OwnTeam(request);
    Services& services = request.services;
    if (!services.chat_lines.Take(request.guid, services.sessions.AddressOf(request.session), services.now()))
        throw Refusal("Server_too_many_lines");
    pb::smsg_team_chat line;
    line.set_player_guid(request.guid);
    line.set_text(text);
    // The sender is a member, so his own line comes back to him this way and no separate reply is
    // sent.
    PushToTeam(services, team, SMSG_TEAM_CHAT, line);
}

// Sends one page of teams: index is how many to skip and count how many to show, at most 10. With
// index 10, count 25 and 30 teams, the reply holds the 11th to the 20th and gives 30 as the total.
void List(const Request& request) {
    Services& services = request.services;
    const auto asked = request.Read<pb::cmsg_team_list>();
    pb::smsg_team_list reply;
    reply.set_count(std::min(asked.count(), kMostListed));
    reply.set_index(asked.index());
    int found = 0;
    for (const Team& team : services.teams.all()) {
        // Only free teams exist here, so a request for another type ends at the first team with an
        // empty page and a total of 0.
        if (asked.has_team_type() && asked.team_type() != kFreeTeam) break;
        // The loop goes on after the page is full because found must still count the remaining
        // teams. The increment comes first in the condition, so skipped teams are counted too.
        if (found++ < asked.index() || reply.team_list_size() >= reply.count()) continue;
        pb::msg_team_info& row = *reply.add_team_list();
        row.set_team_id(team.id);
        *row.mutable_leader() = ShortCard(services, team.members.front());
        row.set_player_num(static_cast<int>(team.members.size()));
        // The same two conditions under which JoinTeam refuses, so a team shown as idle has room
        // and is not searching.
        const bool open =
            !team.searching_since && std::ssize(team.members) < services.settings.battle.team_size;
        row.set_status(open ? kIdle : kCannotJoin);
        row.set_team_type(kFreeTeam);
    }
    reply.set_all(found);
    request.Reply(SMSG_TEAM_LIST, reply);
}

/// Robots fill the seats that the search has not.
void SendToBattle(Services& services, const Team& team) {
    std::vector<pb::msg_battle_player_info> cards;
    for (const std::uint64_t guid : team.members) cards.push_back(CardOf(services, guid));
    // Seats the whole team in one camp, and must come before the offers below, which read each
    // member's seat without checking that there is one.
    services.relay.SeatCamp(BattleType::kTeam, cards, services.database.NewGuid());
    for (const std::uint64_t guid : team.members) {
        auto notice = SeatOffer<pb::smsg_hall_team_match_notice>(services, *services.relay.SeatInPlay(guid));
        notice.set_type(kBattleFound);
        services.Push(guid, SMSG_MATCH_TEAM_NOTICE, notice);
    }
    // The members are read up to here, so the team may go only after the last notice.
    services.teams.Disband(team.id);
}

void Match(const Request& request) {
    Services& services = request.services;
    // Any op other than kStartMatching is taken as a wish to stop.
    const bool start = request.Read<pb::cmsg_hall_match_team>().op() == kStartMatching;
    Team& team = OwnTeam(request);
    if (team.members.front() != request.guid) throw Refusal("Server_not_leader");
    // A second tap arrives after the battle was found: the team is gone by then, and this says so.
    if (start == team.searching_since.has_value()) {
        pb::smsg_hall_match_team state;
        state.set_begin(services.now());
        state.set_op(start ? kStartMatching : kStopMatching);
        return request.Reply(SMSG_MATCH_TEAM_OP, state);
    }
    if (!start) return StopSearching(services, team);
    // A steady clock, since SeatSearchingTeams measures elapsed time and a change of the system
    // clock must not shorten or stretch it. The clients are sent services.now() instead.
    team.searching_since = std::chrono::steady_clock::now();
    services.WakeMatchmaker();
    pb::smsg_hall_match_team state;
    state.set_begin(services.now());
    state.set_op(kStartMatching);
    PushToTeam(services, team, SMSG_MATCH_TEAM_OP, state);
}

}  // namespace

// Seats the teams whose search has lasted at least team_search. If that were 5 seconds, a team at
// exactly 5 would be seated and one at 4.9 would wait for a later call.
void SeatSearchingTeams(Services& services) {
    const auto now = std::chrono::steady_clock::now();
    // Collected first and seated afterwards, because SendToBattle disbands the team and would
    // change the list while the loop walks it.
    std::vector<const Team*> found;
    for (const Team& team : services.teams.all()) {
        if (team.searching_since && now - *team.searching_since >= services.settings.battle.team_search)
            found.push_back(&team);
    }
    for (const Team* team : found) SendToBattle(services, *team);
}

// Returns false for a player without a team, so callers can use it without looking first.
bool LeaveTeam(Services& services, std::uint64_t guid) {
    Team* team = services.teams.TeamOf(guid);
    if (!team) return false;
    pb::smsg_team_exit notice;
    notice.set_player_guid(guid);
    // The first member other than the leaver is the leader afterwards in either case: from 7, 9,
    // 12 it is 7 when 9 leaves and 9 when 7 leaves. If he was alone there is none and 0 is sent.
    // It is worked out before the removal because the notice goes out first.
    const auto next =
        std::ranges::find_if(team->members, [guid](std::uint64_t each) { return each != guid; });
    notice.set_leader_guid(next != team->members.end() ? *next : 0);
    RemoveMember(services, *team, guid, SMSG_TEAM_EXIT, notice);
    return true;
}

Routes TeamRoutes() {
    return {
        {CMSG_TEAM_CREATE, {CreateTeam}}, {CMSG_TEAM_JOIN, {JoinTeam}},     {CMSG_TEAM_EXIT, {ExitTeam}},
        {CMSG_TEAM_KICK, {Kick}},         {CMSG_TEAM_TUIJIAN, {Recommend}}, {CMSG_TEAM_INVERT, {Invite}},
        {CMSG_TEAM_CHAT, {Chat}},         {CMSG_TEAM_LIST, {List}},         {CMSG_MATCH_TEAM_OP, {Match}},
    };
}

}  // namespace localserver
