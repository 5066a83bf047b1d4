#include "game/net/proto/social.pb.h"

#include "game/data/rules/bonuses.h"
#include "localserver/handlers/handlers.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;

/// The value of cmsg_social_look::type that asks for the friend requests received.
constexpr int kRequestList = 1;
constexpr int kOnlineFlag = 2;
/// In bytes: the client sends up to 45 characters.
constexpr std::size_t kLongestGreeting = 135;

int WaitingRequests(Services& services, std::uint64_t guid) {
    return static_cast<int>(
        services.database.Run("SELECT count(*) FROM friend_requests WHERE receiver = ?", {guid})
            .at(0)
            .number(0));
}

kez::social_t RelationWith(Services& services, std::uint64_t guid, const kez::player_t& other) {
    kez::social_t relation;
    relation.set_player_guid(guid);
    relation.set_target_guid(other.guid());
    relation.set_name(other.name());
    relation.set_sex(other.sex());
    relation.set_level(other.level());
    relation.set_cup(other.cup());
    relation.set_avatar(other.avatar_on());
    relation.set_toukuang(other.toukuang_on());
    relation.set_region_id(other.region_id());
    relation.set_name_color(game::rules::NameColor(other, services.now()));
    relation.set_sflag(services.sessions.SessionOf(other.guid()) != 0 ? kOnlineFlag : 0);
    return relation;
}

/// Requests cannot be answered yet, so the friend list and the black list are empty.
void Look(const Request& request) {
    Services& services = request.services;
    pb::smsg_social_look reply;
    if (request.Read<pb::cmsg_social_look>().type() == kRequestList) {
        for (const Database::Row& row : services.database.Run(
                 "SELECT sender, greeting FROM friend_requests WHERE receiver = ?", {request.guid})) {
            kez::social_t& relation = *reply.add_socials();
            relation = RelationWith(services, request.guid, services.players.Load(row.number(0)).record);
            relation.set_stype(kRequestList);
            relation.set_verify(row.bytes(1));
        }
    }
    request.Reply(SMSG_SOCAIL_LOOK, reply);
}

void Apply(const Request& request) {
    Services& services = request.services;
    const auto application = request.Read<pb::cmsg_social_apply>();
    const std::uint64_t target = application.target_guid();
    if (application.verify().size() > kLongestGreeting) throw Refusal("Server_bad_request");
    if (target == request.guid || !services.players.Find(target)) throw Refusal("Server_no_player");
    services.database.Run(
        "INSERT OR REPLACE INTO friend_requests (receiver, sender, greeting) VALUES (?, ?, ?)",
        {target, request.guid, application.verify()});
    request.Reply(SMSG_SOCIAL_APPLY);

    pb::smsg_social_apply notice;
    notice.set_num(WaitingRequests(services, target));
    services.Push(target, SMSG_SOCIAL_APPLY_RECEIVE, notice);
}

}  // namespace

void PushSocialSummary(Services& services, std::uint64_t guid) {
    pb::smsg_social_data summary;
    summary.set_apply_num(WaitingRequests(services, guid));
    services.Push(guid, SMSG_SOCIAL_DATA, summary);
}

Routes SocialRoutes() { return {{CMSG_SOCIAL_LOOK, {Look}}, {CMSG_SOCIAL_APPLY, {Apply}}}; }

}  // namespace localserver
