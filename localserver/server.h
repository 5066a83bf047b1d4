#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/net/proto/fwd.h"
#include "localserver/settings.h"
#include "localserver/statistics.h"

namespace localserver {

class Services;
struct Player;

/// The stand-in for the game's services: server description, accounts, gate, game server and battle relay. It
/// runs on threads of its own from construction to destruction.
class Server {
public:
    /// Loads the packaged design tables unless some are loaded already. Throws a std::exception whose text is
    /// fit for the user when a port is taken, the folder cannot be written or a setting is out of range.
    explicit Server(Settings settings);
    ~Server();

    /// The base URL to launch the game with; it ends in "/".
    std::string url() const;
    /// The settings with the ports in use filled in. A server made from them takes this one's place: players
    /// reconnect to it, though running battles are gone.
    const Settings& settings() const;

    Statistics statistics() const;

    /// Waits until it has answered the requests that have reached its game sockets.
    void CatchUp();
    /// While held, every answer and notice on the TCP links waits, as behind a stalled network; releasing
    /// sends them in their order.
    void HoldReplies(bool held);
    /// Closes every TCP connection, as a failing network would.
    void DropConnections();
    /// Finishes every running battle at the frame it has reached, with results and rewards as usual.
    void CallTime();
    /// Reads or changes a stored player without telling the client. Throws when there is no such player.
    void EditPlayer(std::uint64_t guid, const std::function<void(kez::player_t&)>& edit);
    /// The same, with the player's roles.
    void EditPlayer(std::uint64_t guid, const std::function<void(Player&)>& edit);
    /// Runs `work` on the server's thread as one transaction, as a handler runs: for tests and tools that set
    /// the scene.
    void Run(const std::function<void(Services&)>& work);

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

}  // namespace localserver
