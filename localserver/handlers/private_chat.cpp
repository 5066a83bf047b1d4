#include "game/net/proto/chat.pb.h"
#include "game/net/proto/social.pb.h"

#include "game/data/rules/social.h"
#include "localserver/handlers/handlers.h"
#include "localserver/handlers/relations.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

/// The session of a line kept for a player who was away when it was sent.
constexpr std::uint64_t kNotDelivered = 0;

pb::smsg_chat LineFrom(Services& services, std::uint64_t sender, const std::string& text) {
    const kez::social_t card = CardOf(services, sender, sender);
    pb::smsg_chat line;
    line.set_player_guid(sender);
    line.set_player_name(card.name());
    line.set_sex(card.sex());
    line.set_level(card.level());
    line.set_type(0);
    line.set_text(text);
    line.set_time(services.now());
    line.set_avatar(card.avatar());
    line.set_toukuang(card.toukuang());
    line.set_name_color(card.name_color());
    return line;
}

/// Every line is kept until its receiver has next fetched the friend list. One that reached him at once is
/// marked with his session, so that it is not handed to that same client twice; after he signs in again it
/// counts as unread once more.
void Say(const Request& request) {
    Services& services = request.services;
    const auto said = request.Read<pb::cmsg_social_chat>();
    const std::uint64_t receiver = said.target_guid();
    if (!rules::IsSendableLine(said.text(), rules::kLongestChatLine)) throw Refusal("Server_bad_line");
    if (KindOf(services, request.guid, receiver) != kFriend ||
        KindOf(services, receiver, request.guid) != kFriend)
        throw Refusal("Server_not_friend");
    const pb::smsg_chat line = LineFrom(services, request.guid, said.text());
    const SessionId session = services.sessions.SessionOf(receiver);
    services.database.Run(
        "INSERT INTO private_lines (receiver, sender, text, time, session) VALUES (?, ?, ?, ?, ?)",
        {receiver, request.guid, said.text(), line.time(), session});
    // A friend who stays away would otherwise gather lines without end, of which his client shows the latest.
    services.database.Run(
        "DELETE FROM private_lines WHERE receiver = ? AND sender = ? AND rowid NOT IN (SELECT rowid FROM "
        "private_lines WHERE receiver = ? AND sender = ? ORDER BY rowid DESC LIMIT ?)",
        {receiver, request.guid, receiver, request.guid,
         static_cast<std::uint64_t>(rules::kMostPrivateLines)});
    request.Reply(SMSG_SOCIAL_CHAT, line);
    if (session != kNotDelivered) services.Push(receiver, SMSG_SOCIAL_CHAT, line);
}

}  // namespace

void AttachWaitingLines(Services& services, std::uint64_t guid, pb::smsg_social_look& friends) {
    const SessionId session = services.sessions.SessionOf(guid);
    for (kez::social_t& card : *friends.mutable_socials()) {
        for (const Database::Row& row : services.database.Run(
                 "SELECT text, time FROM private_lines WHERE receiver = ? AND sender = ? AND session != ? "
                 "ORDER BY rowid",
                 {guid, card.target_guid(), session})) {
            card.add_msgs(row.bytes(0));
            card.add_msgtimes(row.number(1));
        }
    }
    services.database.Run("DELETE FROM private_lines WHERE receiver = ?", {guid});
}

void DropWaitingLines(Services& services, std::uint64_t guid, std::uint64_t other) {
    services.database.Run(
        "DELETE FROM private_lines WHERE (receiver = ? AND sender = ?) OR (receiver = ? AND sender = ?)",
        {guid, other, other, guid});
}

int WaitingLinesAtSignIn(Services& services, std::uint64_t guid) {
    services.database.Run("UPDATE private_lines SET session = ? WHERE receiver = ?", {kNotDelivered, guid});
    return static_cast<int>(
        services.database.Run("SELECT count(*) FROM private_lines WHERE receiver = ?", {guid})
            .at(0)
            .number(0));
}

Routes PrivateChatRoutes() { return {{CMSG_SOCIAL_CHAT, {Say}}}; }

}  // namespace localserver
