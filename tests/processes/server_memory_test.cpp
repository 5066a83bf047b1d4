// A stranger who sends large frames and never finishes them.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "game/net/proto/codec.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"
#include "localserver/sessions.h"
#include "tests/processes/support/server_process.h"

namespace test {
namespace {

constexpr int kGreedyLinks = 255;
/// One address makes only so many new players at once.
constexpr int kLinksPerAddress = 25;
/// For the allocator's copies while a buffer grows, and what a sanitizer keeps of memory freed.
constexpr std::size_t kAllocatorSlack = 512 << 20;

/// The most the process has ever held in memory, in bytes.
std::size_t PeakMemory(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stoul(line.substr(line.find_first_of("0123456789"))) << 10;
    }
    throw std::runtime_error("the process tells nothing of its memory");
}

/// A blocking connection from a loopback address of its own choosing.
class RawLink {
public:
    RawLink(const std::string& from, std::uint16_t port) : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in remote{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {}, .sin_zero = {}};
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        if (bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            connect(socket_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0)
            throw std::runtime_error("cannot connect from " + from);
    }
    RawLink(const RawLink&) = delete;
    ~RawLink() { close(socket_); }

    /// False once the server has closed the connection.
    bool Send(std::string_view bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t count = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return false;
            sent += static_cast<std::size_t>(count);
        }
        return true;
    }

    void SignIn(const std::string& token) {
        protocol::game::cmsg_web_login request;
        request.set_token(token);
        Send(game::BuildFrame(game::opclient_t::CMSG_WEB_LOGIN, game::Encode(request)));
        Await(game::opclient_t::SMSG_WBE_LOGIN);
    }

    game::Frame Await(game::opclient_t opcode) {
        for (;;) {
            while (auto frame = reader_.Next()) {
                if (frame->opcode == opcode) return std::move(*frame);
            }
            std::array<char, 4096> buffer;
            const ssize_t count = recv(socket_, buffer.data(), buffer.size(), 0);
            if (count <= 0) throw std::runtime_error("the server closed a link before it answered");
            reader_.Append({buffer.data(), static_cast<std::size_t>(count)});
        }
    }

private:
    int socket_;
    game::FrameReader reader_;
};

TEST(ServerMemory, UnfinishedLargeFramesOfSignedInLinksStayWithinTheBudget) {
    ServerProcess server;
    server.Start();
    const std::size_t before = PeakMemory(server.process().id());

    // A frame of the largest size, uncompressed, with its last byte never sent.
    std::string frame = game::BuildFrame(game::opclient_t::CMSG_RECHARGE);
    for (int byte = 0; byte < 4; ++byte)
        frame[4 + byte] = static_cast<char>(game::kMaxBodySize >> (8 * byte));
    frame.resize(game::Packet::size + game::kMaxBodySize - 1, 'x');

    std::vector<std::unique_ptr<RawLink>> links;
    for (int index = 0; index < kGreedyLinks; ++index) {
        const std::string address = "127.0.0." + std::to_string(2 + index / kLinksPerAddress);
        RawLink& link = *links.emplace_back(std::make_unique<RawLink>(address, server.game_port));
        link.SignIn("greedy " + std::to_string(index));
        link.Send(frame);  // Fails once the server has closed the link for holding too much.
    }
    const std::size_t grown = PeakMemory(server.process().id()) - before;
    EXPECT_LT(grown, localserver::Sessions::kUnreadBudget + kAllocatorSlack) << grown << " bytes";
    RawLink("127.0.0.1", server.game_port).SignIn("patient");
}

}  // namespace
}  // namespace test
