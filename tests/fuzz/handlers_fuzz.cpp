// A signed-in player's requests, of every kind that the server answers, with bodies of any shape and in any
// order, to a server that runs in this process; then the player's own record, which shows that every request
// was handled, and a second player who must still get in.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"
#include "localserver/handlers/handlers.h"
#include "localserver/server.h"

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
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("the server takes no connection");
    }
    ~Link() { ::close(socket_); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void Send(const std::string& bytes) { (void)::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    std::string Await(opclient_t opcode) {
        for (;;) {
            while (auto frame = reader_.Next()) {
                if (frame->opcode == opcode) return std::move(frame->body);
            }
            char buffer[4096];
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) throw std::runtime_error("the link closed or fell silent");
            reader_.Append({buffer, static_cast<std::size_t>(got)});
        }
    }

    void SignIn(const std::string& token) {
        protocol::game::cmsg_web_login login;
        login.set_token(token);
        Send(game::BuildFrame(CMSG_WEB_LOGIN, game::Encode(login)));
        (void)Await(SMSG_WBE_LOGIN);
    }

private:
    int socket_;
    game::FrameReader reader_;
};

struct Running {
    Running() : folder(MakeFolder()) {
        // Every refusal is logged, which would drown the fuzzer's own lines.
        engine::Log::SetSink([](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::kError)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
        for (const auto& [opcode, route] : localserver::AllRoutes()) opcodes.push_back(opcode);
        server.emplace(localserver::Settings{.data_dir = folder, .robots = 2});
    }
    ~Running() {
        server.reset();
        std::filesystem::remove_all(folder);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    static std::string MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "handlers-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }

    std::string folder;
    std::optional<localserver::Server> server;
    std::vector<opclient_t> opcodes;
};

Running& TheServer() {
    static Running running;
    return running;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Running& running = TheServer();
    const auto port = static_cast<std::uint16_t>(running.server->settings().game_port);
    {
        Link link(port);
        link.SignIn("fuzzer");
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
    Link(port).SignIn("bystander");
    return 0;
}
