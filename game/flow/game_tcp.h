#pragma once

#include <string>
#include <vector>

#include "game/net/proto/codec.h"
#include "game/net/proto/opcodes.h"

namespace game {

/// The link to the game server, which carries the sign-in and every lobby request.
class GameTcp {
public:
    using Replies = std::vector<opclient_t>;

    static constexpr int kDefaultWaitSeconds = 10;

    /// The next connect is the first of a sign-in, not the return of a signed-in player.
    static inline bool is_first_ = true;

    static void Connect(const std::string& ip, int port);
    /// Connects to the same server again, behind the mask.
    static void ReConnect();
    static void Disconnect();
    /// True from the moment a connect starts.
    static bool Isconnect();
    /// Counts the connects started. A request's answer can only come on the connection it went out on.
    static int Links() { return links_; }

    /// With `replies`, the screen is masked with `text` until one of them or an error arrives or time runs
    /// out: `GameTcp::Send(opclient_t::CMSG_POST_GET, request, {opclient_t::SMSG_POST_GET})`.
    static void Send(opclient_t opcode, const google::protobuf::Message& message, Replies replies = {},
                     const std::string& text = {}, int seconds = kDefaultWaitSeconds);
    /// The same for a request without a body.
    static void Send(opclient_t opcode, Replies replies, const std::string& text = {},
                     int seconds = kDefaultWaitSeconds);
    static void SendNull(opclient_t opcode);
    /// Without a wait, for a request that has no contract of its own: the answers it expects travel as its
    /// body.
    static void SendAnswers(opclient_t opcode, const Replies& answers);

    // Called by the network manager.
    static void OnConnect();
    static void OnDisconnect();
    static void OnConnectFail();

private:
    static bool Open();
    static void Await(Replies replies, const std::string& text, int seconds);

    static inline bool self_dis_ = false;  ///< We closed the link ourselves, so its end is no news.
    static inline bool reconnect_ = false;
    static inline int links_ = 0;
    static inline std::string ip_;
    static inline int port_ = 0;
    static const bool kReset;
};

}  // namespace game
