#pragma once

// Loopback sockets for the targets that speak to a peer in their own process. Every wait is bounded in total:
// libFuzzer's timer signal cuts a wait short, and a wait begun afresh after each signal would never end, so
// that a peer that stops answering would show as the fuzzer's time-out instead of as what went wrong.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

/// What errno says, for a failure's text.
inline std::string ErrorText() { return std::strerror(errno); }

/// Below libFuzzer's time-out, so that a wait that runs out says what it waited for.
constexpr std::chrono::seconds kPatience{20};

/// A bound on the whole of one wait, however often a signal cuts it short.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds patience = kPatience)
        : end_(std::chrono::steady_clock::now() + patience) {}

    bool passed() const { return std::chrono::steady_clock::now() >= end_; }
    /// What is left of it, for poll.
    int left() const {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
        return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
    }

private:
    std::chrono::steady_clock::time_point end_;
};

/// Waits until `socket` is ready for `events`, or has failed or been closed; false once the deadline has
/// passed.
inline bool Ready(int socket, short events, const Deadline& deadline) {
    pollfd ready{.fd = socket, .events = events};
    for (;;) {
        const int result = ::poll(&ready, 1, deadline.left());
        if (result > 0) return true;
        if (result == 0) return false;
        if (errno != EINTR) Fail("poll failed: " + ErrorText());
    }
}

inline void MakeNonBlocking(int socket) {
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0)
        Fail("no non-blocking socket: " + ErrorText());
}

/// A new non-blocking connection to `port` on loopback, made before the deadline; every failure ends the
/// target with what went wrong.
inline int ConnectLoopback(std::uint16_t port, const Deadline& deadline = Deadline()) {
    const int link = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (link < 0) Fail("no socket: " + ErrorText());
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (::connect(link, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EINTR)
            Fail("the connection to port " + std::to_string(port) + " failed: " + ErrorText());
        if (!Ready(link, POLLOUT, deadline))
            Fail("the connection to port " + std::to_string(port) + " was not made in time");
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(link, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        if (error != 0)
            Fail("the connection to port " + std::to_string(port) + " failed: " + std::strerror(error));
    }
    return link;
}

/// How a send or a receive on a non-blocking socket ended.
enum class Outcome {
    kDone,
    kClosed,    ///< The peer ended the connection, or reset it.
    kTimedOut,  ///< The peer did not read, or did not speak, before the deadline.
};

/// Sends every byte, unless the peer ends the connection first.
inline Outcome SendAll(int socket, std::string_view bytes, const Deadline& deadline,
                       std::size_t piece = SIZE_MAX) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), std::min(piece, bytes.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EAGAIN) {
            if (!Ready(socket, POLLOUT, deadline)) return Outcome::kTimedOut;
        } else if (sent == 0 || errno != EINTR) {
            return Outcome::kClosed;
        }
    }
    return Outcome::kDone;
}

/// Receives what has arrived, into `bytes`, waiting for some if none has; kClosed once the peer has ended the
/// connection or reset it.
inline Outcome ReceiveSome(int socket, std::string& bytes, const Deadline& deadline) {
    for (;;) {
        char buffer[4096];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
            return Outcome::kDone;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) return Outcome::kClosed;
        if (errno == EAGAIN && !Ready(socket, POLLIN, deadline)) return Outcome::kTimedOut;
    }
}

/// Waits for the peer to end the connection, dropping what it still sends; false when it has not by the
/// deadline.
inline bool AwaitEnd(int socket, const Deadline& deadline) {
    for (std::string unread;; unread.clear()) {
        const Outcome outcome = ReceiveSome(socket, unread, deadline);
        if (outcome != Outcome::kDone) return outcome == Outcome::kClosed;
    }
}

/// Closes with a reset, so that a thousand connections a second leave no ports waiting out their close.
inline void CloseWithReset(int socket) {
    const linger reset{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(socket);
}

}  // namespace fuzz
