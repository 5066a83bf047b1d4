/*
 * Relays TCP connections to the server, with a thread that accepts and two more for each
 * connection, one per direction. The server's bytes are counted against an allowance that all
 * connections share, while requests pass freely until the text that starts their loss turns up.
 * One lock guards the allowance, that text, the stopping flag and the list of sockets.
 */
#include "tests/processes/support/throttled_relay.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace test {
namespace {

constexpr std::size_t kChunk = 16 * 1024;
/// The server's side buffers little, so that what is held back stays with the server.
constexpr int kServerSideBuffer = 64 * 1024;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool SendAll(int socket, const char* bytes, std::size_t size) {
    while (size > 0) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that would end the test.
        const ssize_t sent = send(socket, bytes, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

ThrottledRelay::ThrottledRelay(std::uint16_t server_port, std::int64_t allowance)
    : server_port_(server_port), allowance_(allowance) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the relay cannot listen");
    port_ = ntohs(address.sin_port);
    accepting_ = std::jthread([this] { Accept(); });
}

ThrottledRelay::~ThrottledRelay() {
    {
        const std::scoped_lock hold(lock_);
        stopping_ = true;
        // Shutting down wakes the threads blocked on these sockets, but keeps the descriptors
        // theirs until they are joined; closing now could let a number be reused under them.
        for (const int socket : sockets_) shutdown(socket, SHUT_RDWR);
    }
    released_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    // The accepting thread goes first because it adds to `threads_`. Clearing that joins the rest,
    // without the lock, which they may still need in order to finish.
    accepting_.join();
    threads_.clear();
    for (const int socket : sockets_) close(socket);
    close(listener_);
}

std::string ThrottledRelay::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void ThrottledRelay::ReleaseAll() {
    {
        const std::scoped_lock hold(lock_);
        // Minus one means no limit: it is not 0, so waiting pumps go on, and not positive, so
        // nothing more is subtracted.
        allowance_ = -1;
    }
    released_.notify_all();
}

void ThrottledRelay::LoseRequestsFrom(std::string text) {
    const std::scoped_lock hold(lock_);
    lost_from_ = std::move(text);
}

void ThrottledRelay::Accept() {
    while (true) {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        const std::scoped_lock hold(lock_);
        // The destructor has already gone through the list, so a client that arrives now would
        // never be shut down.
        if (stopping_) {
            close(client);
            return;
        }
        sockets_.push_back(client);
        threads_.emplace_back([this, client] { Serve(client); });
    }
}

void ThrottledRelay::Serve(int client) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    {
        const std::scoped_lock hold(lock_);
        sockets_.push_back(server);
        if (stopping_) return;
    }
    // Set before connecting, because the handshake settles how large a receive window can be
    // offered.
    setsockopt(server, SOL_SOCKET, SO_RCVBUF, &kServerSideBuffer, sizeof kServerSideBuffer);
    const sockaddr_in address = Loopback(server_port_);
    if (connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // As a dead server looks: the connection ends at once.
        shutdown(client, SHUT_RDWR);
        return;
    }
    // Joined when Serve returns; the shutdowns below end its blocked reads.
    std::jthread upward([&] { Pump(client, server, false); });
    Pump(server, client, true);
    shutdown(server, SHUT_RDWR);
    shutdown(client, SHUT_RDWR);
}

void ThrottledRelay::Pump(int from, int to, bool limited) {
    char buffer[kChunk];
    while (true) {
        std::size_t room = sizeof buffer;
        if (limited) {
            std::unique_lock hold(lock_);
            released_.wait(hold, [&] { return stopping_ || allowance_ != 0; });
            if (stopping_) return;
            // Never reads more than may be passed on. On a single connection an allowance of 20000
            // permits reads of up to 16384 bytes, then the remaining 3616, then waits at 0.
            if (allowance_ > 0) room = std::min<std::size_t>(room, static_cast<std::size_t>(allowance_));
        }
        const ssize_t got = recv(from, buffer, room, 0);
        if (got <= 0) break;
        if (limited) {
            const std::scoped_lock hold(lock_);
            // Checked again, as ReleaseAll may have lifted the limit during the read.
            if (allowance_ > 0) allowance_ -= got;
        } else if (!losing_) {
            const std::scoped_lock hold(lock_);
            losing_ = !lost_from_.empty() &&
                      std::string_view(buffer, static_cast<std::size_t>(got)).find(lost_from_) !=
                          std::string_view::npos;
        }
        // The read that holds the text is already dropped. Reading goes on, so the client can keep
        // sending without noticing.
        if (!limited && losing_) continue;
        if (!SendAll(to, buffer, static_cast<std::size_t>(got))) break;
        if (limited) forwarded_ += got;
    }
    // Passes on the end of the stream while the other direction stays open.
    shutdown(to, SHUT_WR);
}

}  // namespace test
