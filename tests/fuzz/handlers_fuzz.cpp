// A signed-in player's requests, of every kind that the server answers, with bodies of any shape and in any
// order, to a server that runs in this process; then the player's own record, which shows that every request
// was handled, and a second player who must still get in.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

namespace {

using game::opclient_t;
using enum game::opclient_t;

/// A blocking TCP link on loopback. Throws when the server closes it or keeps silent for long.
class Link {
public:
    explicit Link(std::uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval patience{.tv_sec = 20, .tv_usec = 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
            errno != EINTR)
            throw std::runtime_error("the server takes no connection");
    }
    ~Link() { ::close(socket_); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) return;  // The server has closed the link, which the next wait finds.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    game::Frame Next() {
        for (;;) {
            if (auto frame = reader_.Next()) return std::move(*frame);
            char buffer[4096];
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            // libFuzzer's timer interrupts a wait on a socket with a time limit, which is not resumed by
            // itself.
            if (got < 0 && errno == EINTR) continue;
            if (got == 0) throw std::runtime_error("the server closed the link");
            if (got < 0) throw std::runtime_error(std::string("the link failed: ") + std::strerror(errno));
            reader_.Append({buffer, static_cast<std::size_t>(got)});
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
