#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/io/rudp/peer.h"
#include "engine/io/tcp.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"

namespace localserver {

namespace pb = protocol::game;
using game::opclient_t;

/// One connection to the server, driven step by step. A wait that comes to nothing throws, which fails the
/// test.
class ScriptedLink {
public:
    virtual ~ScriptedLink() = default;

    virtual void SendBytes(const std::string& bytes) = 0;
    void Send(opclient_t opcode) { SendBytes(game::BuildFrame(opcode)); }
    void Send(opclient_t opcode, const google::protobuf::Message& message) {
        SendBytes(game::BuildFrame(opcode, game::Encode(message)));
    }

    game::Frame Next();
    /// The body of the next frame of this opcode. Others are skipped, but an error message that was not asked
    /// for throws.
    std::string Await(opclient_t opcode);
    template <class Contract>
    Contract Await(opclient_t opcode) {
        return game::Decode<Contract>(Await(opcode));
    }
    pb::smsg_error AwaitError() { return Await<pb::smsg_error>(opclient_t::SMSG_ERROR); }
    void AwaitClose();
    /// The opcodes of the frames that have arrived and have not been read, which are read now.
    std::vector<opclient_t> TakeArrived();

protected:
    enum class State { kConnecting, kOpen, kClosed };

    void AwaitOpen();
    void OnState(State state);
    void OnBytes(std::string_view bytes);

    engine::io::EventLoop loop_;

private:
    std::unique_lock<std::mutex> WaitUntil(const std::function<bool()>& done, const char* what);

    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::kConnecting;
    game::FrameReader reader_;
    std::deque<game::Frame> inbox_;
};

class GameLink : public ScriptedLink {
public:
    explicit GameLink(int port);

    void SendBytes(const std::string& bytes) override { stream_.Send(bytes); }

    pb::smsg_login_player SignIn(const std::string& token);
    /// The server's copy of the player. Also shows that everything sent before has been handled.
    kez::player_t StoredPlayer();
    /// The opcodes that the server has sent by now and that have not been read.
    std::vector<opclient_t> Drain();

    std::uint64_t guid = 0;
    int reconnect_code = 0;

private:
    engine::io::TcpStream stream_;
};

/// Signs in with `token` from `source`, a loopback address (one other than 127.0.0.1 stands for another
/// machine), sends one request and returns what came first of `answer` and the error message, or nothing.
std::optional<opclient_t> AskFrom(int port, const char* source, const std::string& token, opclient_t request,
                                  const std::string& body, opclient_t answer);

class BattleLink : public ScriptedLink {
public:
    explicit BattleLink(int port);

    void SendBytes(const std::string& bytes) override;

private:
    engine::io::Endpoint server_;
    engine::io::rudp::Peer peer_;
};

}  // namespace localserver
