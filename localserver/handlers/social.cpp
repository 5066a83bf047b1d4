/*
 * Keeps friends, black lists and friend requests, and tells both sides when these change. A
 * relation is a row from an owner to a target, so a friendship is two rows, one each way, while a
 * block is one row that belongs to the blocker. A request waits in friend_requests from Apply
 * until Answer accepts or declines it, unless a newer one crowds it out or another change drops
 * it. Handlers check first and write after, then reply to the asker and push to the other player.
 * Sign-in uses the summary and presence functions near the end.
 */
#include "game/net/proto/social.pb.h"

#include "engine/core/utf8.h"
#include "game/data/rules/progress.h"
#include "game/data/rules/social.h"
#include "game/net/proto/profile.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/handlers/relations.h"
#include "localserver/robots.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

constexpr std::size_t kMostFound = 20;
constexpr std::size_t kMostRecommended = 6;
/// A player sees the latest requests, for his friend list holds no more: each sender may be a new player that
/// a stranger made for the purpose, and 6,000 of them left one player with as many rows to lay out.
constexpr std::uint64_t kMostWaitingRequests = 50;

// An SQL count gives one row even when nothing matches, so at(0) holds for a player without
// requests.
int WaitingRequests(Services& services, std::uint64_t guid) {
    return static_cast<int>(
        services.database.Run("SELECT count(*) FROM friend_requests WHERE receiver = ?", {guid})
            .at(0)
            .number(0));
}

// The setting is the presence of a row: a player without one accepts requests.
bool RefusesRequests(Services& services, std::uint64_t guid) {
    return services.database.FirstRow("SELECT 1 FROM refusing_requests WHERE guid = ?", {guid}).has_value();
}

// Looks both ways, since either player may have asked the other.
bool HasRequestBetween(Services& services, std::uint64_t one, std::uint64_t other) {
    return services.database
        .FirstRow(
            "SELECT 1 FROM friend_requests WHERE (receiver = ? AND sender = ?) OR (receiver = ? AND sender = "
            "?)",
            {one, other, other, one})
        .has_value();
}

// Clears both directions at once. If two players have asked each other, settling one request must
// not leave the other waiting between people who are now friends or blocked.
void DropRequests(Services& services, std::uint64_t one, std::uint64_t other) {
    services.database.Run(
        "DELETE FROM friend_requests WHERE (receiver = ? AND sender = ?) OR (receiver = ? AND sender = ?)",
        {one, other, other, one});
}

// Throws for the asker's own guid as well as for one without a player, with the same message.
void RequireOther(const Request& request, std::uint64_t target) {
    if (target == request.guid || !request.services.players.Find(target)) throw Refusal("Server_no_player");
}

pb::smsg_social_add Wrapped(const kez::social_t& card) {
    pb::smsg_social_add message;
    *message.mutable_social() = card;
    return message;
}

pb::smsg_social_delete Removal(std::uint64_t guid) {
    pb::smsg_social_delete message;
    message.set_target_guid(guid);
    return message;
}

/// Ends a friendship on both sides, telling the other side.
void EndFriendship(Services& services, std::uint64_t guid, std::uint64_t former) {
    // Each side is tested separately, so a block that either holds against the other survives.
    // When neither is a friend nothing happens, which lets Block call this without asking first.
    if (KindOf(services, guid, former) == kFriend) Unrelate(services, guid, former);
    if (KindOf(services, former, guid) == kFriend) {
        Unrelate(services, former, guid);
        services.Push(former, SMSG_SOCIAL_DELETE, Removal(guid));
    }
}

void Look(const Request& request) {
    Services& services = request.services;
    const int type = request.Read<pb::cmsg_social_look>().type();
    pb::smsg_social_look reply;
    if (type == kRequest) {
        // Ordered by rowid, so the oldest waiting request comes first.
        for (const Database::Row& row : services.database.Run(
                 "SELECT sender, greeting FROM friend_requests WHERE receiver = ? ORDER BY rowid",
                 {request.guid})) {
            kez::social_t& card = *reply.add_socials() = CardOf(services, request.guid, row.number(0));
            // CardOf describes the sender by his relation to the reader; here the card has to show
            // a request, with its greeting.
            card.set_stype(kRequest);
            card.set_verify(row.bytes(1));
        }
    } else if (type == kFriend || type == kBlocked) {
        // The cast is sound because the branch admits only the two values that are stored
        // relations.
        for (const std::uint64_t target : RelatedTo(services, request.guid, static_cast<RelationKind>(type)))
            *reply.add_socials() = CardOf(services, request.guid, target);
        if (type == kFriend) AttachWaitingLines(services, request.guid, reply);
    } else {
        throw Refusal("Server_bad_request");
    }
    request.Reply(SMSG_SOCAIL_LOOK, reply);
}

// Writes one direction and counts friend progress for guid alone. A friendship takes two calls
// with the guids swapped, so that both sides get the row and the progress.
void Befriend(Services& services, std::uint64_t guid, std::uint64_t other) {
    Relate(services, guid, other, kFriend);
    Player player = services.players.Load(guid);
    rules::AddProgressOfType(player.record, rules::kProgressFriend, 1);
    services.players.Save(player);
}

/// A robot takes the request at once, as a player who accepts it in the same moment.
void BefriendRobot(const Request& request, std::uint64_t robot) {
    Services& services = request.services;
    // Apply has already checked the asker's own list; the robot's is checked here, before anything
    // is written.
    if (CountRelated(services, robot, kFriend) >= rules::kMostFriends)
        throw Refusal("Server_their_friends_full");
    DropRequests(services, request.guid, robot);
    Befriend(services, request.guid, robot);
    Befriend(services, robot, request.guid);
    // The asker gets the plain reply first and the card as a push, the same two messages as when a
    // person accepts later.
    request.Reply(SMSG_SOCIAL_APPLY);
    services.Push(request.guid, SMSG_SOCIAL_ADD, Wrapped(CardOf(services, request.guid, robot)));
}

// The order of checks matters. Malformed requests and unknown players cost nothing, but a request
// that gets as far as the allowance uses it up even if a later check refuses it. Nothing is
// written until the last refusal for the asker's side and the target's wishes has passed.
void Apply(const Request& request) {
    Services& services = request.services;
    const auto application = request.Read<pb::cmsg_social_apply>();
    const std::uint64_t target = application.target_guid();
    // Length is counted in UTF-16 units, so a character outside the basic plane counts twice: two
    // letters and one emoji of that kind make 4.
    if (engine::Utf16Length(application.verify()) > rules::kLongestGreeting)
        throw Refusal("Server_bad_request");
    RequireOther(request, target);
    if (!services.friend_requests.Take(request.guid, services.sessions.AddressOf(request.session),
                                       services.now()))
        throw Refusal("Server_too_many_requests");
    if (KindOf(services, request.guid, target) == kFriend) throw Refusal("Server_already_friends");
    if (CountRelated(services, request.guid, kFriend) >= rules::kMostFriends)
        throw Refusal("Server_friends_full");
    // Both reasons share a message, so the asker is not told that he has been blocked.
    if (RefusesRequests(services, target) || KindOf(services, target, request.guid) == kBlocked)
        throw Refusal("Server_refuses_requests");
    // Asking someone to be a friend takes them off one's own black list, as the client does.
    if (KindOf(services, request.guid, target) == kBlocked) Unrelate(services, request.guid, target);
    if (IsRobot(services, target)) return BefriendRobot(request, target);
    // Where the new row collides with an earlier one, REPLACE deletes that one first, so the
    // newest greeting stands.
    services.database.Run(
        "INSERT OR REPLACE INTO friend_requests (receiver, sender, greeting) VALUES (?, ?, ?)",
        {target, request.guid, application.verify()});
    // Keeps the rows with the highest rowids for this receiver. With 50 waiting, a 51st is
    // inserted above and the oldest is deleted here, without word to its sender. It runs before
    // the count below, so the notice reports 50 and not 51.
    services.database.Run(
        "DELETE FROM friend_requests WHERE receiver = ? AND rowid NOT IN (SELECT rowid FROM friend_requests "
        "WHERE receiver = ? ORDER BY rowid DESC LIMIT ?)",
        {target, target, kMostWaitingRequests});
    request.Reply(SMSG_SOCIAL_APPLY);

    pb::smsg_social_apply notice;
    notice.set_num(WaitingRequests(services, target));
    services.Push(target, SMSG_SOCIAL_APPLY_RECEIVE, notice);
}

// Accepts or declines a request that must exist in the asker's direction; without that row anyone
// could be made a friend unasked.
void Answer(const Request& request) {
    Services& services = request.services;
    const auto answer = request.Read<pb::cmsg_social_add>();
    const std::uint64_t requester = answer.target_guid();
    if (!services.database.FirstRow("SELECT 1 FROM friend_requests WHERE receiver = ? AND sender = ?",
                                    {request.guid, requester})) {
        throw Refusal("Server_no_request");
    }
    if (!answer.agree()) {
        // Declining removes just this request. One that the player himself sent the other way
        // still waits.
        services.database.Run("DELETE FROM friend_requests WHERE receiver = ? AND sender = ?",
                              {request.guid, requester});
        // One's own guid tells the client that it has turned a request down.
        return request.Reply(SMSG_SOCIAL_DELETE, Removal(request.guid));
    }
    // A full list on either side refuses the answer but leaves the request in place, so it can be
    // accepted once there is room.
    if (CountRelated(services, request.guid, kFriend) >= rules::kMostFriends)
        throw Refusal("Server_friends_full");
    if (CountRelated(services, requester, kFriend) >= rules::kMostFriends)
        throw Refusal("Server_their_friends_full");
    DropRequests(services, request.guid, requester);
    Befriend(services, request.guid, requester);
    Befriend(services, requester, request.guid);
    // Each side receives the card of the other, made from its own point of view.
    request.Reply(SMSG_SOCIAL_ADD, Wrapped(CardOf(services, request.guid, requester)));
    services.Push(requester, SMSG_SOCIAL_ADD, Wrapped(CardOf(services, requester, request.guid)));
}

// A toggle: the message carries no wanted state, so sending it twice restores the first one.
// Requests that already wait are not touched.
void SwitchRefusal(const Request& request) {
    Services& services = request.services;
    if (RefusesRequests(services, request.guid)) {
        services.database.Run("DELETE FROM refusing_requests WHERE guid = ?", {request.guid});
    } else {
        services.database.Run("INSERT INTO refusing_requests (guid) VALUES (?)", {request.guid});
    }
    request.Reply(SMSG_SOCIAL_APPLY_FLAG);
}

void Delete(const Request& request) {
    Services& services = request.services;
    const std::uint64_t target = request.Read<pb::cmsg_social_delete>().target_guid();
    // Guid 0 empties the whole black list and leaves friends alone. The reply repeats the 0.
    if (target == 0) {
        services.database.Run("DELETE FROM relations WHERE owner = ? AND kind = ?",
                              {request.guid, Stored(kBlocked)});
    } else if (KindOf(services, request.guid, target) == kBlocked) {
        // Lifting a block concerns the owner's row only, so the other player is told nothing.
        Unrelate(services, request.guid, target);
    } else if (KindOf(services, request.guid, target) == kFriend) {
        EndFriendship(services, request.guid, target);
        // Lines still waiting between the two have no friendship to be shown under once it has
        // ended.
        DropWaitingLines(services, request.guid, target);
    } else {
        throw Refusal("Server_not_related");
    }
    request.Reply(SMSG_SOCIAL_DELETE, Removal(target));
}

void Block(const Request& request) {
    Services& services = request.services;
    const std::uint64_t target = request.Read<pb::cmsg_social_black>().target_guid();
    RequireOther(request, target);
    // Blocking someone twice is no error: the card is sent again and a full list does not matter.
    if (KindOf(services, request.guid, target) != kBlocked) {
        // Checked before the friendship ends, so a refusal for a full list costs the player
        // nothing.
        if (CountRelated(services, request.guid, kBlocked) >= rules::kMostBlocked)
            throw Refusal("Server_black_list_full");
        // Everything that ties the two together goes before the block is written, including
        // requests in both directions.
        EndFriendship(services, request.guid, target);
        DropRequests(services, request.guid, target);
        DropWaitingLines(services, request.guid, target);
        Relate(services, request.guid, target, kBlocked);
    }
    request.Reply(SMSG_SOCIAL_BLACK, Wrapped(CardOf(services, request.guid, target)));
}

/// Whether the player is one that `guid` might want to add: not themselves, nor already related, nor
/// waiting on a request from either of the two.
bool IsStranger(Services& services, std::uint64_t guid, std::uint64_t other) {
    // The other side's row counts here only when it is a block, so someone who has blocked the
    // asker is not suggested to him.
    return other != guid && KindOf(services, guid, other) == kNoRelation &&
           KindOf(services, other, guid) != kBlocked && !HasRequestBetween(services, guid, other);
}

void Search(const Request& request) {
    Services& services = request.services;
    const std::string text = request.Read<pb::cmsg_soical_search>().name();
    if (rules::CheckSearchText(text) != rules::SearchProblem::kNone) throw Refusal("Server_bad_request");
    // Taken after the text check, so a malformed search does not use up the allowance.
    if (!services.whole_store_reads.Take(request.guid, services.sessions.AddressOf(request.session),
                                         services.now()))
        throw Refusal("Server_asking_too_often");
    pb::smsg_social_look reply;
    // The asker is ruled out inside the lookup; dropping him from the result afterwards could
    // leave 19 of 20 places filled. Friends and blocked players can still be found.
    const auto others = [&request](std::uint64_t other) { return other != request.guid; };
    for (const kez::player_t& player : services.players.Named(text, others, kMostFound))
        *reply.add_socials() = CardOf(services, request.guid, player.guid());
    request.Reply(SMSG_SOCIAL_SEARCH, reply);
}

/// Players who are signed in come first, the most recently active of the rest after them, and of one time
/// the lower guid first.
void Recommend(const Request& request) {
    Services& services = request.services;
    // The same allowance as in Search, so searches and recommendations count against each other.
    if (!services.whole_store_reads.Take(request.guid, services.sessions.AddressOf(request.session),
                                         services.now()))
        throw Refusal("Server_asking_too_often");
    const auto strangers = [&services, &request](std::uint64_t other) {
        return IsStranger(services, request.guid, other);
    };
    pb::smsg_social_look reply;
    for (const kez::player_t& player :
         services.players.Latest(services.sessions.SignedIn(), strangers, kMostRecommended))
        *reply.add_socials() = CardOf(services, request.guid, player.guid());
    request.Reply(SMSG_SOCIAL_TUIJIAN, reply);
}

// Needs no relation between the two, and one's own guid is accepted too.
void LookAtPlayer(const Request& request) {
    const std::uint64_t target = request.Read<pb::cmsg_player_look>().target_guid();
    const std::optional<Player> player = request.services.players.Find(target);
    if (!player) throw Refusal("Server_no_player");
    pb::smsg_player_look reply;
    *reply.mutable_player() = player->record;
    reply.mutable_battle_his()->Add(player->history.begin(), player->history.end());
    request.Reply(SMSG_PLAYER_LOOK, reply);
}

}  // namespace

// Gives a client that has just signed in its friends, black list and waiting counts, then the gold
// total as a second message.
void PushSocialSummary(Services& services, std::uint64_t guid) {
    pb::smsg_social_data summary;
    for (const std::uint64_t other : RelatedTo(services, guid, kFriend)) summary.add_friend_guids(other);
    for (const std::uint64_t other : RelatedTo(services, guid, kBlocked)) summary.add_black_guids(other);
    summary.set_apply_num(WaitingRequests(services, guid));
    summary.set_msg_num(WaitingLinesAtSignIn(services, guid));
    summary.set_reject(RefusesRequests(services, guid));
    services.Push(guid, SMSG_SOCIAL_DATA, summary);

    pb::smsg_social_gold gold;
    // A sum over no rows is NULL in SQL; coalesce turns it into 0 for a player without relations.
    gold.set_gold(static_cast<int>(
        services.database.Run("SELECT coalesce(sum(gold), 0) FROM relations WHERE owner = ?", {guid})
            .at(0)
            .number(0)));
    services.Push(guid, SMSG_SOCIAL_GOLD, gold);
}

// Does nothing for a guid without a player.
void AnnouncePresence(Services& services, std::uint64_t guid, bool online) {
    const std::optional<Player> player = services.players.Find(guid);
    if (!player) return;
    pb::smsg_social_stat stat;
    stat.set_target_guid(guid);
    stat.set_stat(online ? rules::kOnlineFlag : 0);
    stat.set_name(player->record.name());
    // Reads the relation backwards: the rows are those of players who have this one on their
    // friend or black list, not the ones he has listed himself.
    for (const Database::Row& row :
         services.database.Run("SELECT owner FROM relations WHERE target = ? AND kind IN (?, ?)",
                               {guid, Stored(kFriend), Stored(kBlocked)})) {
        services.Push(row.number(0), SMSG_SOCIAL_STAT, stat);
    }
}

// Accepting and declining both arrive as CMSG_SOCIAL_ADD; CMSG_SOCIAL_APPLY_REJECT switches the
// refusal of all requests.
Routes SocialRoutes() {
    return {
        {CMSG_SOCIAL_LOOK, {Look}},         {CMSG_SOCIAL_APPLY, {Apply}},
        {CMSG_SOCIAL_ADD, {Answer}},        {CMSG_SOCIAL_APPLY_REJECT, {SwitchRefusal}},
        {CMSG_SOCIAL_DELETE, {Delete}},     {CMSG_SOCIAL_BLACK, {Block}},
        {CMSG_SOCIAL_SEARCH, {Search}},     {CMSG_SOCIAL_TUIJIAN, {Recommend}},
        {CMSG_PLAYER_LOOK, {LookAtPlayer}},
    };
}

}  // namespace localserver
