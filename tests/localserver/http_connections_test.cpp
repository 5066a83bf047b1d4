#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "localserver/http_server.h"
#include "tests/engine/io/wait_for.h"
#include "tests/localserver/raw_http.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

/// Connections that the test holds open and closes at its end.
class Sockets {
public:
    Sockets() = default;
    Sockets(const Sockets&) = delete;
    Sockets& operator=(const Sockets&) = delete;
    ~Sockets() { CloseAll(); }

    /// Opens a connection from `source` and sends `start`, which may be nothing.
    void Open(std::uint16_t port, const char* source, const std::string& start = {}) {
        const int socket = ConnectFrom(port, source);
        ASSERT_GE(socket, 0) << source;
        if (!start.empty()) send(socket, start.data(), start.size(), MSG_NOSIGNAL);
        sockets_.push_back(socket);
    }

    /// How many the server has answered or closed.
    std::size_t Ended() const {
        std::size_t ended = 0;
        for (const int socket : sockets_) {
            char byte = 0;
            if (recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0) ++ended;
        }
        return ended;
    }

    /// How many of those the server ended told the client it was busy.
    std::size_t Busy() const {
        std::size_t busy = 0;
        for (const int socket : sockets_) {
            std::array<char, 16> head{};
            const ssize_t got = recv(socket, head.data(), head.size(), MSG_PEEK | MSG_DONTWAIT);
            if (got > 0 && std::string_view(head.data(), got).starts_with("HTTP/1.1 503")) ++busy;
        }
        return busy;
    }

    std::size_t size() const { return sockets_.size(); }

    /// Resets each connection: one that this end closes first would wait out its close with the port that
    /// the system gave it, where a server that a test starts on every address may then not listen.
    void CloseAll() {
        const linger reset{.l_onoff = 1, .l_linger = 0};
        for (const int socket : sockets_) {
            setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            close(socket);
        }
        sockets_.clear();
    }

private:
    std::vector<int> sockets_;
};

class HttpConnections : public ServerFixture {
protected:
    std::uint16_t http_port() const { return server_->settings().http_port; }

    /// The first line of the answer to a description request from `source`.
    std::string AskFrom(const char* source) {
        const std::string answer =
            Exchange(http_port(), source, "GET /server.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        return answer.substr(0, answer.find("\r\n"));
    }
};

// The library's pool took each connection as its worker came free, in the order they were accepted: two
// machines whose connections sent half a request held all sixteen workers, and another machine's request
// waited behind them until they were cut off. Machines enough to hold every worker at their bound leave the
// last few to those that come later.
TEST_F(HttpConnections, AMachineThatComesLaterIsServedWhileOthersHoldWorkers) {
    Sockets held;
    for (const char* stranger : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        for (std::size_t each = 0; each < HttpServer::kMostServedPerAddress + 1; ++each)
            held.Open(http_port(), stranger, "GET /server.json HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    EXPECT_EQ(AskFrom("127.0.0.6"), "HTTP/1.1 200 OK");
    EXPECT_EQ(held.Ended(), 0u) << "the strangers' connections were still being read";
}

// A connection held a worker from the moment it had its turn, while the server waited for its first byte:
// silent connections from as many machines as there are workers held them all, and another machine waited
// until they were let go.
TEST_F(HttpConnections, ConnectionsThatSendNothingHoldNoWorker) {
    Sockets silent;
    for (std::size_t machine = 0; machine < HttpServer::kWorkers + 8; ++machine)
        silent.Open(http_port(), ("127.0.2." + std::to_string(machine + 1)).c_str());
    EXPECT_EQ(AskFrom("127.0.0.2"), "HTTP/1.1 200 OK");
    EXPECT_EQ(silent.Ended(), 0u) << "the silent connections were still waited for";
}

// Every accepted connection waited for a worker in the library's pool, without bound: with the workers held,
// one stranger's silent connections took every descriptor the process could open, after which neither the
// HTTP side nor the game's links could accept anybody.
TEST_F(HttpConnections, ConnectionsWaitingForAWorkerAreFewAndACrowdMakesRoomForAnotherMachine) {
    constexpr int kMachines = 20;
    constexpr int kEach = 20;
    Sockets crowd;
    for (int connection = 0; connection < kEach; ++connection) {
        for (int machine = 0; machine < kMachines; ++machine)
            crowd.Open(http_port(), ("127.0.1." + std::to_string(machine + 1)).c_str());
    }
    const std::size_t most_kept = HttpServer::kMostWaiting + HttpServer::kWorkers;
    test::WaitFor([&] { return crowd.Busy() >= crowd.size() - most_kept; });

    // Another machine's request takes the place of one of the crowd's, which is told that the server is busy.
    const std::size_t busy = crowd.Busy();
    std::string answer;
    std::thread asker([&] { answer = AskFrom("127.0.0.2"); });
    test::WaitFor([&] { return crowd.Busy() > busy; });
    crowd.CloseAll();
    asker.join();
    EXPECT_EQ(answer, "HTTP/1.1 200 OK");
}

}  // namespace
}  // namespace localserver
