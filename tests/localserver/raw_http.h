#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>

namespace localserver {

/// A TCP connection to the server's port on loopback, from `source` (any loopback address will do, and one
/// other than 127.0.0.1 stands for another machine), or -1.
inline int ConnectFrom(std::uint16_t port, const char* source = "127.0.0.1") {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{.sin_family = AF_INET};
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

/// Sends the request's head and then `body_size` bytes of `fill`, a piece at a time, and returns the whole
/// answer (empty when there was none).
inline std::string Exchange(std::uint16_t port, const char* source, const std::string& head,
                            std::size_t body_size = 0, char fill = 'p') {
    const int socket = ConnectFrom(port, source);
    if (socket < 0) return {};
    std::string answer;
    if (send(socket, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size())) {
        const std::string piece(64 * 1024, fill);
        for (std::size_t sent = 0; sent < body_size;) {
            const ssize_t done =
                send(socket, piece.data(), std::min(piece.size(), body_size - sent), MSG_NOSIGNAL);
            if (done <= 0) break;
            sent += static_cast<std::size_t>(done);
        }
        std::array<char, 4096> bytes{};
        for (ssize_t got; (got = recv(socket, bytes.data(), bytes.size(), 0)) > 0;)
            answer.append(bytes.data(), got);
    }
    close(socket);
    return answer;
}

}  // namespace localserver
