#pragma once

#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/net/proto/codec.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/frame.h"
#include "game/net/proto/login.pb.h"
#include "tests/fuzz/sockets/loopback.h"

namespace fuzz {

/// A TCP link on loopback. Throws when the server closes it; a server that keeps silent for long, or stops
/// reading, is a finding.
class Link {
public:
    explicit Link(std::uint16_t port) : socket_(ConnectLoopback(port)) {}
    ~Link() { ::close(socket_); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void Send(std::string_view bytes) {
        // A server that has closed the link is found by the next wait.
        if (SendAll(socket_, bytes, Deadline()) == Outcome::kTimedOut)
            Fail("the server stopped reading the link");
    }

    game::Frame Next() {
        const Deadline deadline;
        for (std::string bytes;; bytes.clear()) {
            if (auto frame = reader_.Next()) return std::move(*frame);
            const Outcome outcome = ReceiveSome(socket_, bytes, deadline);
            if (outcome == Outcome::kTimedOut) Fail("the server kept silent on the link");
            if (outcome == Outcome::kClosed) throw std::runtime_error("the server closed the link");
            reader_.Append(bytes);
        }
    }

    std::string Await(game::opclient_t opcode) {
        for (;;) {
            if (game::Frame frame = Next(); frame.opcode == opcode) return std::move(frame.body);
        }
    }

    /// Throws when the server refuses: on a new link, nothing but the answer comes before it.
    void SignIn(const std::string& token) {
        protocol::game::cmsg_web_login login;
        login.set_token(token);
        Send(game::BuildFrame(game::opclient_t::CMSG_WEB_LOGIN, game::Encode(login)));
        for (;;) {
            const game::Frame frame = Next();
            if (frame.opcode == game::opclient_t::SMSG_WBE_LOGIN) return;
            if (frame.opcode == game::opclient_t::SMSG_ERROR) {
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

}  // namespace fuzz
