// Raw requests to the HTTP side of a server that runs in this process, as a stranger on the network may send
// them: request lines, headers, bodies of any length, chunked or not, pipelined or cut short, each on a
// connection of its own. Every one must be answered or closed at once; then the server must still describe
// itself, and no half-arrived upload may be left in its folder.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tests/fuzz/server/server_in_process.h"

namespace {

/// Requests of one input past this many go unsent: each costs a connection.
constexpr int kMostRequests = 8;

fuzz::ServerInProcess& TheServer() {
    static fuzz::ServerInProcess server("http");
    return server;
}

[[noreturn]] void Fail(const char* why, std::string_view detail = {}) {
    std::fprintf(stderr, "%s %.*s\n", why, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

/// False with errno set when the connection fails. libFuzzer's timer may interrupt the call, after which the
/// connection goes on being made.
bool Connect(int link, const sockaddr_in& address) {
    if (::connect(link, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno != EINTR) return false;
    pollfd ready{.fd = link, .events = POLLOUT};
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(link, SOL_SOCKET, SO_ERROR, &error, &length);
    errno = error;
    return error == 0;
}

/// Sends the request on a new connection, ends its sending side, and reads the answer until the server
/// closes. A server that keeps the connection open for long is a finding.
std::string Exchange(std::uint16_t port, std::string_view request) {
    const int link = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval patience{.tv_sec = 20, .tv_usec = 0};
    ::setsockopt(link, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (!Connect(link, address)) {
        const int error = errno;
        ::close(link);
        Fail("the server takes no connection:", std::strerror(error));
    }
    // This end closes first, and a thousand connections a second would leave every port waiting out its
    // close: the connection is reset once the server has closed its end.
    const linger reset{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(link, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    while (!request.empty()) {
        const ssize_t sent = ::send(link, request.data(), request.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) break;  // The server answered early and closed, which the reading finds.
        request.remove_prefix(static_cast<std::size_t>(sent));
    }
    ::shutdown(link, SHUT_WR);
    std::string answer;
    for (;;) {
        char buffer[4096];
        const ssize_t got = ::recv(link, buffer, sizeof buffer, 0);
        // libFuzzer's timer interrupts a wait on a socket with a time limit, which is not resumed by itself.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ::close(link);
            Fail("the server held a connection open for 20 s after its request ended");
        }
        if (got <= 0) break;  // Closed, or reset after a refusal.
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(link);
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
    const std::string status = Exchange(port, "GET /status.json HTTP/1.1\r\nHost: fuzz\r\n\r\n");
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
