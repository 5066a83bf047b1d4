/*
 * Lets a connection in as a player by account and password, by token or by reconnect code, and
 * sends that player's data. The account and token paths meet in Admit, which creates the player on
 * a first visit and issues the code that a later connection can show instead. All three paths end
 * in TakeOver, which binds the guid to the connection. A check refuses by throwing Refusal, so the
 * lines below it run only when it has passed. Reconnect sends the player's data at once; the other
 * two leave that to a separate request.
 */
#include "engine/core/log.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/login.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/password_tries.h"
#include "localserver/player_life.h"
#include "localserver/refusal_log.h"
#include "localserver/services.h"

namespace localserver {
namespace {

using enum opclient_t;

/// A token is echoed in the reply, so its length is bounded well below a frame's.
constexpr std::size_t kLongestToken = 4096;

/// Gives the player to this connection alone. One that had it is told, and left for its client to close.
void TakeOver(const Request& request, std::uint64_t guid) {
    Services& services = request.services;
    // Room is checked before anything changes, so a refused sign-in leaves the earlier connection
    // and both teams as they were.
    switch (services.sessions.RoomToSignIn(request.session, guid)) {
        case Sessions::Room::kNotFromThere:
            throw Refusal("Server_full_here");
        case Sessions::Room::kNone:
            throw Refusal("Server_full");
        case Sessions::Room::kYes:
            break;
    }
    // This connection may already have been signed in as somebody, whose team must not keep a
    // member that nobody plays.
    LeaveTeam(services, request.guid);
    if (const SessionId other = services.sessions.SessionOf(guid); other != 0 && other != request.session) {
        pb::smsg_error notice;
        notice.set_code(static_cast<int>(ERROR_LOGIN_OTHER));
        // The notice is addressed by guid, so it has to go out while the guid still belongs to the
        // other connection. After the SignIn calls below it would no longer be meant for that one.
        services.Push(guid, SMSG_ERROR, notice);
        services.sessions.SignIn(other, 0);
        LeaveTeam(services, guid);
    }
    services.sessions.SignIn(request.session, guid);
}

// Reply is the sign-in message of either path; both have an acc part and a code. The caller adds
// what only its own path knows, the user name or the token.
template <class Reply>
Reply Admit(const Request& request, std::uint64_t guid) {
    Services& services = request.services;
    // A guid without a player is a first visit. The player is saved before TakeOver can refuse, so
    // a retry after a full server finds him and sends no second welcome mail.
    if (!services.players.Find(guid)) {
        services.players.Save(NewPlayer(services, guid));
        SendWelcomeMail(services, guid);
    }
    Reply reply;
    reply.mutable_acc()->set_guid(guid);
    reply.mutable_acc()->set_userid(guid);
    reply.set_code(services.accounts.IssueReconnectCode(guid));
    TakeOver(request, guid);
    return reply;
}

void SendPlayer(const Request& request, std::uint64_t guid) {
    Services& services = request.services;
    const std::uint64_t now = services.now();
    Player player = services.players.Load(guid);
    // The client never resets its copy by itself, so the resets wait until it takes a whole new one.
    ApplyDueResets(player.record, now);
    StockRoulette(player.record);
    player.record.set_last_login_time(now);
    // Saved before the reply is built, so the store and the client's new copy agree on the resets
    // and the login time.
    services.players.Save(player);

    pb::smsg_login_player reply = player.ToMessage();
    reply.set_server_time(now);
    reply.set_post_num(OpenMailCount(services, guid));
    request.Reply(SMSG_LOGIN_PLAYER, reply);
    PushSocialSummary(services, guid);
    AnnouncePresence(services, guid, true);
    OfferRejoin(services, guid);
}

void RequestGate(const Request& request) {
    pb::smsg_request_gate reply;
    reply.set_ip(request.services.host());
    reply.set_port(request.services.settings.game_port);
    request.Reply(SMSG_REQUEST_GATE, reply);
}

void SignInByAccount(const Request& request) {
    const auto login = request.Read<pb::cmsg_login>();
    Services& services = request.services;
    // The check is split in two: the attempt is opened here, the password is compared in deferred
    // work, and the closure after it ends the attempt and replies.
    const PasswordTry attempt = BeginPasswordTry(services, services.sessions.AddressOf(request.session),
                                                 login.username(), login.password());
    if (attempt.held_back) throw Refusal("Server_too_many_tries");
    // One message covers each status other than kOk, and a wrong password below gets it too, so
    // the reply does not tell them apart.
    if (attempt.status != AccountStatus::kOk) throw Refusal("Server_wrong_password");
    // Shared by both closures: the first writes the result, the second reads it after this
    // function has returned.
    const auto fits = std::make_shared<bool>(false);
    const bool deferred = services.Defer(
        request, [attempt, fits, password = login.password()] { *fits = PasswordFits(attempt, password); },
        [attempt = attempt, fits, username = login.username()](const Request& later) mutable {
            // The capture is written attempt = attempt because a plain copy of a const variable
            // stays const, even in a mutable lambda. held_back is read after this call, not
            // before.
            if (EndPasswordTry(later.services, attempt, *fits) != AccountStatus::kOk)
                throw Refusal(attempt.held_back ? "Server_too_many_tries" : "Server_wrong_password");
            auto reply = Admit<pb::smsg_login>(later, attempt.guid);
            reply.mutable_acc()->set_username(username);
            later.Reply(SMSG_LOGIN, reply);
        });
    if (!deferred) throw Refusal("Server_too_many_tries");
}

void SignInByToken(const Request& request) {
    const std::string token = request.Read<pb::cmsg_web_login>().token();
    if (token.size() > kLongestToken) throw Refusal("Server_bad_request");
    Services& services = request.services;
    std::optional<std::uint64_t> guid = services.accounts.FindToken(token);
    if (!guid) {
        const std::string& address = services.sessions.AddressOf(request.session);
        // Only an unknown token draws on the address's allowance; players who come back with a
        // known one are not counted.
        if (!services.new_accounts.Take(address, services.now())) {
            RefusalLog::Warning("server: {} makes new players too fast", address);
            throw Refusal("Server_too_many_players");
        }
        guid = services.accounts.AddToken(token);
    }
    auto reply = Admit<pb::smsg_web_login>(request, *guid);
    reply.mutable_acc()->set_token(token);
    request.Reply(SMSG_WBE_LOGIN, reply);
}

/// The account that the request may echo is not trusted: the connection says who is asking.
void LoadPlayer(const Request& request) { SendPlayer(request, request.guid); }

// The code must match the guid it is claimed for. Unlike Admit, this neither creates a player nor
// issues a new code.
void Reconnect(const Request& request) {
    const auto claim = request.Read<pb::cmsg_relogin_player>();
    if (!request.services.accounts.IsReconnectCode(claim.guid(), claim.code())) {
        throw Refusal("Server_sign_in_first", ERROR_LOGIN_CODE);
    }
    TakeOver(request, claim.guid());
    SendPlayer(request, claim.guid());
}

void Heartbeat(const Request&) {}

// Sends the stored player and roles as they are: no resets are applied and nothing is saved.
void CheckData(const Request& request) {
    const pb::smsg_login_player stored = request.services.players.Load(request.guid).ToMessage();
    pb::smsg_checkdata reply;
    *reply.mutable_player() = stored.player();
    *reply.mutable_roles() = stored.roles();
    request.Reply(SMSG_CHECKDATA, reply);
}

}  // namespace

// The last two handlers act on request.guid and so are not marked before_sign_in.
Routes SignInRoutes() {
    return {
        {CMSG_REQUEST_GATE, {.handler = RequestGate, .before_sign_in = true}},
        {CMSG_LOGIN, {.handler = SignInByAccount, .before_sign_in = true}},
        {CMSG_WEB_LOGIN, {.handler = SignInByToken, .before_sign_in = true}},
        {CMSG_RELOGIN_PLAYER, {.handler = Reconnect, .before_sign_in = true}},
        {CMSG_BEAT, {.handler = Heartbeat, .before_sign_in = true}},
        {CMSG_LOGIN_PLAYER, {LoadPlayer}},
        {CMSG_CHECKDATA, {CheckData}},
    };
}

}  // namespace localserver
