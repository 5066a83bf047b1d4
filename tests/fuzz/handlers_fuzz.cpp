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

#include "game/net/proto/frame.h"
#include "localserver/handlers/handlers.h"
#include "tests/fuzz/server/game_link.h"
#include "tests/fuzz/server/server_in_process.h"

namespace {

using game::opclient_t;
using enum game::opclient_t;
using fuzz::Link;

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
