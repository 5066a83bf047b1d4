#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/io/files.h"
#include "localserver/background.h"
#include "localserver/backoff.h"
#include "localserver/rate_limit.h"
#include "localserver/relay/relay.h"
#include "localserver/request.h"
#include "localserver/sessions.h"
#include "localserver/settings.h"
#include "localserver/storage/accounts.h"
#include "localserver/storage/players.h"
#include "localserver/storage/secrets.h"
#include "localserver/teams.h"

namespace localserver {

/// Everything that handlers work with. It is made, used and destroyed on the loop's thread, so it needs no
/// lock.
class Services {
public:
    Services(engine::io::EventLoop& loop, Settings settings);

    /// Milliseconds since 1970, UTC.
    std::uint64_t now() const;
    /// The host that clients are told to connect to.
    const std::string& host() const {
        return settings.public_host.empty() ? settings.address : settings.public_host;
    }

    /// Runs `work` with the design tables held still, commits what it stored, and only then sends what it
    /// pushed or replied. If it throws, nothing is stored and nothing sent. Does not nest.
    void Transact(const std::function<void()>& work);

    /// Sends a message to the player if they are signed in. Only within `Transact`.
    void Push(std::uint64_t guid, opclient_t opcode, const google::protobuf::Message& message);
    /// The client adds grants up by itself but leaves its currency bars alone; this, sent after the grant,
    /// refreshes them.
    void PushBalances(const kez::player_t& player);
    /// Sends the player the error message, as though refusing a request of his. Only within `Transact`.
    void PushRefusal(std::uint64_t guid, const Refusal& refusal);

    /// Has the matchmaker look for teams whose search is over, as it does until no team searches.
    void WakeMatchmaker();

    /// Runs the frame's handler as one transaction, or answers with the error message.
    void Dispatch(SessionId session, const game::Frame& frame);
    /// Runs `work` off the loop's thread, then `then` as a handler of the same request, in a transaction of
    /// its own, unless the connection has closed meanwhile. `work` must not touch the services. False, and
    /// nothing runs, while the request's address has the most works under way that one address may have.
    [[nodiscard]] bool Defer(const Request& request, std::function<void()> work,
                             std::function<void(const Request&)> then);
    /// The same for work on behalf of an address: `then` runs on the loop's thread, told whether `work` ended
    /// without throwing.
    [[nodiscard]] bool Defer(const std::string& address, std::function<void()> work,
                             std::function<void(bool worked)> then);

    Settings settings;
    /// The players, teams and sessions held in memory are this server's alone, so a second server on the
    /// folder would answer from what the other has changed since. Held before anything in the folder is
    /// opened: the other server's database may be in the middle of a write.
    engine::io::FolderHold folder_hold{MakeServerFolder(settings.data_dir)};
    Database database;
    Accounts accounts{database, LoadOrCreateServerKey(settings.data_dir)};
    Players players{database};
    Teams teams;
    Sessions sessions;
    Relay relay;
    /// Slows down wrong passwords, per account and per address.
    Backoff guesses;
    /// New accounts per address.
    AddressRateLimit new_accounts;
    /// Friend requests.
    PlayerRateLimit friend_requests;
    /// Lines of world and team chat, and paid broadcasts.
    PlayerRateLimit chat_lines;
    /// Team invitations.
    PlayerRateLimit invitations;
    /// Joining a team.
    PlayerRateLimit team_joins;
    /// Leaderboards, searches and friend suggestions, each drawn from every stored player: they load the
    /// players they show, and a search looks at the names that may hold its text.
    PlayerRateLimit whole_store_reads;
    /// Password hashes.
    Background background;

private:
    /// Looks for the teams whose search is over, while any team searches.
    engine::io::LoopTimer matchmaker_;

    void Handle(SessionId session, const game::Frame& frame,
                const std::function<void(const Request&)>& handler);
    void Refuse(SessionId session, const Refusal& refusal);

    Routes routes_;
    /// The works under way for each address's machine (`AddressShare`), which were deferred and have not come
    /// back.
    std::map<std::string, int> deferred_;
};

}  // namespace localserver
