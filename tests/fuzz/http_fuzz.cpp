// Raw requests to the HTTP side of a server that runs in this process, as a stranger on the network may send
// them: request lines, headers, bodies of any length, chunked or not, pipelined or cut short, each on a
// connection of its own. Every one must be answered or closed at once; then the server must still describe
// itself, and no half-arrived upload may be left in its folder.

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tests/fuzz/server/server_in_process.h"
#include "tests/fuzz/sockets/loopback.h"

namespace {

/// Requests of one input past this many go unsent: each costs a connection.
constexpr int kMostRequests = 8;

fuzz::ServerInProcess& TheServer() {
    static fuzz::ServerInProcess server("http");
    return server;
}

[[noreturn]] void Fail(const char* why, std::string_view detail = {}) {
    fuzz::Fail(std::string(why) + " " + std::string(detail));
}

/// Sends the request on a new connection, ends its sending side, and reads the answer until the server
/// closes. A server that keeps the connection open for long, or stops reading the request, is a finding.
std::string Exchange(std::uint16_t port, std::string_view request) {
    const int link = fuzz::ConnectLoopback(port);
    // This end closes first, and a thousand connections a second would leave every port waiting out its
    // close: the connection is reset once the server has closed its end. The server may answer early and
    // close before it has read the whole request, which the reading finds.
    if (fuzz::SendAll(link, request, fuzz::Deadline()) == fuzz::Outcome::kTimedOut) {
        fuzz::CloseWithReset(link);
        Fail("the server stopped reading a request before it ended");
    }
    ::shutdown(link, SHUT_WR);
    std::string answer;
    const fuzz::Deadline deadline;
    for (fuzz::Outcome outcome;
         (outcome = fuzz::ReceiveSome(link, answer, deadline)) != fuzz::Outcome::kClosed;) {
        if (outcome == fuzz::Outcome::kTimedOut) {
            fuzz::CloseWithReset(link);
            Fail("the server held a connection open after its request ended");
        }
    }
    fuzz::CloseWithReset(link);
    return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ServerInProcess& server = TheServer();
    const auto port = static_cast<std::uint16_t>(server.settings().http_port);
    // The requests are cut at each form feed.
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int sent = 0; sent < kMostRequests && !rest.empty(); ++sent) {
        const std::size_t cut = std::min(rest.find('\f'), rest.size());
        const std::string answer = Exchange(port, rest.substr(0, cut));
        if (!answer.empty() && !answer.starts_with("HTTP/1.1 ")) Fail("an answer that is no HTTP:", answer);
        rest.remove_prefix(std::min(cut + 1, rest.size()));
    }
    const std::string status = Exchange(port, "GET /status.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::size_t body = status.find("\r\n\r\n");
    if (!status.starts_with("HTTP/1.1 200 ") || body == std::string::npos ||
        !nlohmann::json::parse(status.substr(body + 4), nullptr, false).contains("battles_finished"))
        Fail("the server no longer describes itself:", status);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(server.folder())) {
        if (entry.path().extension() == ".part")
            Fail("a half-arrived upload was left:", entry.path().string());
    }
    return 0;
}
