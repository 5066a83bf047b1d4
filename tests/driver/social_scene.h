#pragma once

#include <cstdint>
#include <string>

#include "game/net/proto/records/mail.pb.h"
#include "localserver/server.h"

namespace test {

/// Sets the social scene on a server directly, as if players had done it long ago.
class SocialScene {
public:
    explicit SocialScene(localserver::Server& server) : server_(server) {}

    /// A new player, who is not signed in.
    std::uint64_t AddPlayer(const std::string& name, int level = 3);
    void Befriend(std::uint64_t one, std::uint64_t other);
    void Block(std::uint64_t owner, std::uint64_t target);
    void Request(std::uint64_t sender, std::uint64_t receiver, const std::string& greeting);
    bool HasRequest(std::uint64_t sender, std::uint64_t receiver);
    /// Gold that `giver` gave `receiver`, waiting to be collected.
    void Gift(std::uint64_t giver, std::uint64_t receiver, int gold);
    /// A private line that waits for its receiver.
    void Say(std::uint64_t sender, std::uint64_t receiver, const std::string& text);
    void Mail(std::uint64_t owner, kez::post_t mail);
    void ClearMail(std::uint64_t owner);

private:
    localserver::Server& server_;
};

}  // namespace test
