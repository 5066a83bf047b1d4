#include "tests/localserver/scripted_client.h"

#include <array>

#include "tests/localserver/raw_http.h"

namespace localserver {
namespace {

using enum opclient_t;
using engine::io::rudp::MessageId;

constexpr std::chrono::seconds kPatience{20};

engine::io::Endpoint Loopback(int port) { return {"127.0.0.1", static_cast<std::uint16_t>(port)}; }

}  // namespace

std::unique_lock<std::mutex> ScriptedLink::WaitUntil(const std::function<bool()>& done, const char* what) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kPatience, done))
        throw std::runtime_error(std::string("waited in vain for ") + what);
    return lock;
}

game::Frame ScriptedLink::Next() {
    const auto lock = WaitUntil([this] { return !inbox_.empty(); }, "a frame");
    game::Frame frame = std::move(inbox_.front());
    inbox_.pop_front();
    return frame;
}

std::string ScriptedLink::Await(opclient_t opcode) {
    for (;;) {
        const game::Frame frame = Next();
        if (frame.opcode == opcode) return frame.body;
        if (frame.opcode == SMSG_ERROR) {
            throw std::runtime_error("refused: " +
                                     game::Decode<pb::smsg_error>(frame.body).ShortDebugString());
        }
    }
}

void ScriptedLink::AwaitOpen() {
    WaitUntil([this] { return state_ != State::kConnecting; }, "the connection");
}

void ScriptedLink::AwaitClose() {
    WaitUntil([this] { return state_ == State::kClosed; }, "the end of the connection");
}

std::vector<opclient_t> ScriptedLink::TakeArrived() {
    const std::lock_guard lock(mutex_);
    std::vector<opclient_t> opcodes;
    for (const game::Frame& frame : std::exchange(inbox_, {})) opcodes.push_back(frame.opcode);
    return opcodes;
}

void ScriptedLink::OnState(State state) {
    const std::lock_guard lock(mutex_);
    state_ = state;
    changed_.notify_all();
}

void ScriptedLink::OnBytes(std::string_view bytes) {
    const std::lock_guard lock(mutex_);
    reader_.Append(bytes);
    while (auto frame = reader_.Next()) inbox_.push_back(std::move(*frame));
    changed_.notify_all();
}

GameLink::GameLink(int port)
    : stream_(loop_, {Loopback(port)},
              {.on_connect = [this] { OnState(State::kOpen); },
               .on_data = [this](std::string_view bytes) { OnBytes(bytes); },
               .on_close = [this] { OnState(State::kClosed); }}) {
    AwaitOpen();
}

pb::smsg_login_player GameLink::SignIn(const std::string& token) {
    pb::cmsg_web_login request;
    request.set_token(token);
    Send(CMSG_WEB_LOGIN, request);
    const auto account = Await<pb::smsg_web_login>(SMSG_WBE_LOGIN);
    guid = account.acc().guid();
    reconnect_code = account.code();
    Send(CMSG_LOGIN_PLAYER);
    const auto player = Await<pb::smsg_login_player>(SMSG_LOGIN_PLAYER);
    Await(SMSG_SOCIAL_DATA);
    Await(SMSG_SOCIAL_GOLD);
    return player;
}

kez::player_t GameLink::StoredPlayer() {
    Send(CMSG_CHECKDATA);
    return Await<pb::smsg_checkdata>(SMSG_CHECKDATA).player();
}

std::vector<opclient_t> GameLink::Drain() {
    Send(CMSG_REQUEST_GATE);
    std::vector<opclient_t> opcodes;
    for (opclient_t opcode; (opcode = Next().opcode) != SMSG_REQUEST_GATE;) opcodes.push_back(opcode);
    return opcodes;
}

BattleLink::BattleLink(int port)
    : server_(Loopback(port)),
      peer_(loop_, {.local = Loopback(0)}, [this](const engine::io::rudp::Packet& packet) {
          if (packet.id == MessageId::kUser) return OnBytes(packet.payload);
          OnState(packet.id == MessageId::kConnectionRequestAccepted ? State::kOpen : State::kClosed);
      }) {
    peer_.Connect(server_);
    AwaitOpen();
}

void BattleLink::SendBytes(const std::string& bytes) {
    if (!peer_.Send(server_, MessageId::kUser, bytes)) throw std::runtime_error("the battle link is down");
}

std::optional<opclient_t> AskFrom(int port, const char* source, const std::string& token, opclient_t request,
                                  const std::string& body, opclient_t answer) {
    const int socket = ConnectFrom(static_cast<std::uint16_t>(port), source);
    if (socket < 0) return std::nullopt;
    pb::cmsg_web_login login;
    login.set_token(token);
    const std::string frames =
        game::BuildFrame(CMSG_WEB_LOGIN, game::Encode(login)) + game::BuildFrame(request, body);
    send(socket, frames.data(), frames.size(), MSG_NOSIGNAL);
    game::FrameReader reader;
    std::optional<opclient_t> heard;
    std::array<char, 4096> bytes{};
    for (ssize_t got; !heard && (got = recv(socket, bytes.data(), bytes.size(), 0)) > 0;) {
        reader.Append(std::string_view(bytes.data(), got));
        while (const auto frame = reader.Next()) {
            if (!heard && (frame->opcode == answer || frame->opcode == SMSG_ERROR)) heard = frame->opcode;
        }
    }
    close(socket);
    return heard;
}

}  // namespace localserver
