/*
 * Takes a chat line from one player and pushes it to all who are signed in. Say checks the line's
 * kind, its text and the sender's allowance before it loads the player. A horn line also costs one
 * item and counts towards progress.
 */
#include "game/net/proto/chat.pb.h"

#include "game/data/rules/bonuses.h"
#include "game/data/rules/possessions.h"
#include "game/data/rules/progress.h"
#include "game/data/rules/social.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;
namespace rules = game::rules;

using rules::kHornLine;
using rules::kWorldLine;

/// A line goes to everyone signed in, the sender too: that is how the sender sees it.
void Say(const Request& request) {
    Services& services = request.services;
    const auto said = request.Read<pb::cmsg_chat>();
    if (said.type() != kWorldLine && said.type() != kHornLine) throw Refusal("Server_bad_request");
    if (!rules::IsSendableLine(said.text(), rules::kLongestChatLine)) throw Refusal("Server_bad_line");
    // Comes after the checks of kind and text, so a line refused by those uses up none of the
    // allowance.
    if (!services.chat_lines.Take(request.guid, services.sessions.AddressOf(request.session), services.now()))
        throw Refusal("Server_too_many_lines");
    Player player = services.players.Load(request.guid);
    // The horn is taken and saved before the line goes out. A world line changes nothing in the
    // record, so it skips the save and this extra reply.
    if (said.type() == kHornLine) {
        if (rules::ItemCount(player.record, rules::kHornItem) < 1) throw Refusal("Server_no_horn");
        rules::RemoveItem(player.record, rules::kHornItem, 1);
        rules::AddProgressOfType(player.record, rules::kProgressHorn, 1);
        services.players.Save(player);
        request.Reply(SMSG_CHAT_LABA);
    }
    const kez::player_t& record = player.record;
    pb::smsg_chat line;
    line.set_player_guid(record.guid());
    line.set_player_name(record.name());
    line.set_sex(record.sex());
    line.set_level(record.level());
    line.set_type(said.type());
    line.set_text(said.text());
    line.set_time(services.now());
    line.set_avatar(record.avatar_on());
    line.set_toukuang(record.toukuang_on());
    line.set_region_id(record.region_id());
    // Worked out for the moment of sending, since it depends on the time as well as the record.
    line.set_name_color(rules::NameColor(record, services.now()));
    for (const std::uint64_t listener : services.sessions.SignedIn())
        services.Push(listener, SMSG_CHAT, line);
}

}  // namespace

Routes WorldChatRoutes() { return {{CMSG_CHAT_CHANNEL, {Say}}}; }

}  // namespace localserver
