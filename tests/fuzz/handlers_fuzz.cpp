// A signed-in player's requests, of every kind that the server answers, with bodies of any shape and in any
// order, to a server that runs in this process; then the player's own record, which shows that every request
// was handled, and a second player who must still get in.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/proto/codec.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"
#include "localserver/handlers/handlers.h"
#include "tests/fuzz/server/server_in_process.h"
#include "tests/fuzz/sockets/loopback.h"

namespace {

using game::opclient_t;
using enum game::opclient_t;

/// A TCP link on loopback. Throws when the server closes it; a server that keeps silent for long, or stops
/// reading, is a finding.
class Link {
public:
    explicit Link(std::uint16_t port) : socket_(fuzz::ConnectLoopback(port)) {}
    ~Link() { ::close(socket_); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void Send(std::string_view bytes) {
        // A server that has closed the link is found by the next wait.
        if (fuzz::SendAll(socket_, bytes, fuzz::Deadline()) == fuzz::Outcome::kTimedOut)
            fuzz::Fail("the server stopped reading the link");
    }

    game::Frame Next() {
        const fuzz::Deadline deadline;
        for (std::string bytes;; bytes.clear()) {
            if (auto frame = reader_.Next()) return std::move(*frame);
            const fuzz::Outcome outcome = fuzz::ReceiveSome(socket_, bytes, deadline);
            if (outcome == fuzz::Outcome::kTimedOut) fuzz::Fail("the server kept silent on the link");
            if (outcome == fuzz::Outcome::kClosed) throw std::runtime_error("the server closed the link");
            reader_.Append(bytes);
        }
    }

    std::string Await(opclient_t opcode) {
        for (;;) {
            if (game::Frame frame = Next(); frame.opcode == opcode) return std::move(frame.body);
        }
    }

    /// Throws when the server refuses: on a new link, nothing but the answer comes before it.
    void SignIn(const std::string& token) {
        protocol::game::cmsg_web_login login;
        login.set_token(token);
        Send(game::BuildFrame(CMSG_WEB_LOGIN, game::Encode(login)));
        for (;;) {
            const game::Frame frame = Next();
            if (frame.opcode == SMSG_WBE_LOGIN) return;
            if (frame.opcode == SMSG_ERROR) {
                throw std::runtime_error(
                    "the sign-in of " + token + " was refused: " +
                    game::Decode<protocol::game::smsg_error>(frame.body).ShortDebugString());
            }
        }
    }

private:
    int socket_;
    game::FrameReader reader_;
};

/// The server, with the last lines it logged kept for a failed sign-in to show.
struct Running {
    Running() {
        for (const auto& [opcode, route] : localserver::AllRoutes()) opcodes.push_back(opcode);
    }

    /// Prints what the server said last, for a sign-in that failed.
    void ShowRecent() {
        const std::lock_guard lock(mutex);
        for (const std::string& line : recent) std::fprintf(stderr, "server said: %s\n", line.c_str());
    }

    static constexpr std::size_t kRecentLines = 60;
    std::mutex mutex;
    std::deque<std::string> recent;
    fuzz::ServerInProcess server{"handlers", [this](std::string_view line) {
                                     const std::lock_guard lock(mutex);
                                     recent.emplace_back(line);
                                     if (recent.size() > kRecentLines) recent.pop_front();
                                 }};
    std::vector<opclient_t> opcodes;
};

Running& TheServer() {
    static Running running;
    return running;
}

/// A refused sign-in is a finding: it shows why, with what the server said before it.
void SignIn(Running& running, Link& link, const std::string& token) {
    try {
        link.SignIn(token);
    } catch (const std::runtime_error& error) {
        running.ShowRecent();
        std::fprintf(stderr, "%s\n", error.what());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Running& running = TheServer();
    const auto port = static_cast<std::uint16_t>(running.server.settings().game_port);
    {
        Link link(port);
        SignIn(running, link, "fuzzer");
        // Each request: an opcode of the routes, the length of its body, and the body.
        for (std::size_t at = 0; at + 2 <= size;) {
            const opclient_t opcode = running.opcodes[data[at] % running.opcodes.size()];
            const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
            link.Send(game::BuildFrame(opcode, {reinterpret_cast<const char*>(data) + at + 2, length}));
            at += 2 + length;
        }
        try {
            link.Send(game::BuildFrame(CMSG_BATTLE_DAILY));
            (void)link.Await(SMSG_BATTLE_DAILY);
        } catch (const std::runtime_error&) {
            // The server may close a link that broke its rules; it must still serve the next.
        }
    }
    Link bystander(port);
    SignIn(running, bystander, "bystander");
    return 0;
}
