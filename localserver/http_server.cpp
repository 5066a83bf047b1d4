#include "localserver/http_server.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/io/address_share.h"

namespace localserver {
namespace {

using Clock = std::chrono::steady_clock;

/// How long a body or an answer may take to reach the least rate: a connection's start is slow.
constexpr Clock::duration kRateGrace = std::chrono::seconds(10);
constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

/// Whether the socket is ready for `events` within `wait`.
bool Await(socket_t socket, short events, Clock::duration wait) {
    const auto until = Clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        pollfd ready{.fd = socket, .events = events};
        const int result = poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (result >= 0 || errno != EINTR) return result > 0;
    }
}

/// The numeric address and port of one end, or nothing when the socket has none.
void NameOf(int (*end)(int, sockaddr*, socklen_t*), socket_t socket, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (end(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                    service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host.data();
    port = std::stoi(service.data());
}

/// How long a closing connection's unread bytes are waited for: a close with bytes unread resets the
/// connection, and the client may lose the answer.
constexpr Clock::duration kLinger = std::chrono::seconds(1);

/// Closes after reading what has come, for at most `linger`.
void CloseSocket(socket_t socket, Clock::duration linger = kLinger) {
    shutdown(socket, SHUT_WR);
    std::array<char, 4096> unread{};
    // A few pieces at most, so that a client that sends on holds nothing up.
    constexpr int kMostPieces = 64;
    const auto until = Clock::now() + linger;
    for (int piece = 0; piece < kMostPieces; ++piece) {
        pollfd ready{.fd = socket, .events = POLLIN};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0 ||
            recv(socket, unread.data(), unread.size(), MSG_DONTWAIT) <= 0)
            break;
    }
    close(socket);
}

/// Tells the client at once that the server is busy, with no worker held for it.
void RefuseBusy(socket_t socket) {
    send(socket, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    CloseSocket(socket, Clock::duration::zero());
}

/// Bytes that have to have passed by `now` for a transfer that began at `since`.
std::size_t Owed(Clock::time_point since, Clock::time_point now, std::size_t rate) {
    const auto late = now - since - kRateGrace;
    if (late <= Clock::duration::zero()) return 0;
    return static_cast<std::size_t>(std::chrono::duration<double>(late).count() * static_cast<double>(rate));
}

/// One connection's request and answer. Reading stops at the request's deadline, and an upload's body and
/// every answer stop once they fall behind the least rate, so that a client that sends or reads a byte now
/// and then holds its worker no longer than that.
class RequestStream final : public httplib::Stream {
public:
    RequestStream(socket_t socket, const HttpServer::Limits& limits, Clock::duration read_timeout,
                  Clock::duration write_timeout)
        : socket_(socket),
          limits_(limits),
          deadline_(Clock::now() + limits.request),
          read_timeout_(read_timeout),
          write_timeout_(write_timeout) {}

    void AllowUpload() {
        body_since_ = Clock::now();
        deadline_ = *body_since_ + limits_.upload;
        body_bytes_ = 0;
    }

    bool is_readable() const override {
        if (start_ < end_) return true;
        const auto now = Clock::now();
        const auto left = deadline_ - now;
        if (left <= Clock::duration::zero()) return false;
        if (body_since_ && body_bytes_ < Owed(*body_since_, now, limits_.least_rate)) return false;
        return Await(socket_, POLLIN, std::min(read_timeout_, left));
    }

    bool is_writable() const override {
        if (answer_since_ && written_ < Owed(*answer_since_, Clock::now(), limits_.least_rate)) return false;
        return Await(socket_, POLLOUT, write_timeout_);
    }

    ssize_t read(char* ptr, size_t size) override {
        if (start_ == end_) {
            if (!is_readable()) return -1;
            const ssize_t got = Retried([&] { return recv(socket_, buffer_.data(), buffer_.size(), 0); });
            if (got <= 0) return got;
            start_ = 0;
            end_ = static_cast<std::size_t>(got);
            body_bytes_ += end_;
        }
        const std::size_t taken = std::min(size, end_ - start_);
        std::memcpy(ptr, buffer_.data() + start_, taken);
        start_ += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!answer_since_) answer_since_ = Clock::now();
        if (!is_writable()) return -1;
        const ssize_t sent = Retried([&] { return send(socket_, ptr, size, MSG_NOSIGNAL); });
        if (sent > 0) written_ += static_cast<std::size_t>(sent);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        NameOf(getpeername, socket_, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        NameOf(getsockname, socket_, ip, port);
    }
    socket_t socket() const override { return socket_; }

private:
    static ssize_t Retried(const std::function<ssize_t()>& call) {
        for (;;) {
            const ssize_t result = call();
            if (result >= 0 || errno != EINTR) return result;
        }
    }

    socket_t socket_;
    const HttpServer::Limits& limits_;
    Clock::time_point deadline_;
    Clock::duration read_timeout_;
    Clock::duration write_timeout_;
    std::optional<Clock::time_point> body_since_;  ///< An upload's, from the end of its headers.
    std::size_t body_bytes_ = 0;
    std::optional<Clock::time_point> answer_since_;
    std::size_t written_ = 0;
    std::array<char, 4096> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

/// The stream that the worker on this thread serves.
thread_local RequestStream* current_stream = nullptr;

}  // namespace

/// Hands each accepted connection to the server at once, on the listening thread, where the library's pool
/// queued every one of them without bound while its workers were held.
class HttpServer::Dispatch final : public httplib::TaskQueue {
public:
    explicit Dispatch(HttpServer& server) : server_(server) {}
    void enqueue(std::function<void()> accepted) override { accepted(); }
    void shutdown() override { server_.Stop(); }

private:
    HttpServer& server_;
};

HttpServer::HttpServer(Limits limits) : limits_(limits) {
    // The library takes ownership of the queue.
    new_task_queue = [this] { return std::make_unique<Dispatch>(*this).release(); };
    // An idle connection would hold a worker and delay the shutdown; and the deadline is one request's.
    set_keep_alive_max_count(1);
    if (pipe2(wake_.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::system_category(), "cannot make the HTTP server's pipe");
    for (std::size_t worker = 0; worker < kWorkers; ++worker) workers_.emplace_back([this] { Work(); });
    watcher_ = std::thread([this] { Watch(); });
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    turn_.notify_all();
    Wake();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    if (watcher_.joinable()) watcher_.join();
    const std::lock_guard lock(mutex_);
    for (auto& [address, entry] : addresses_) {
        for (const Waiting& waiting : entry.waiting) CloseSocket(waiting.socket, Clock::duration::zero());
    }
    addresses_.clear();
    waiting_ = 0;
    for (int& end : wake_) {
        if (end >= 0) close(std::exchange(end, -1));
    }
}

void HttpServer::Wake() {
    if (wake_[1] < 0) return;
    const char byte = 0;
    // A full pipe wakes the watcher as well, so a write that fails for it has done its work.
    const ssize_t written = write(wake_[1], &byte, 1);
    static_cast<void>(written);
}

void HttpServer::AllowUpload() {
    if (current_stream) current_stream->AllowUpload();
}

void HttpServer::WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

bool HttpServer::process_and_close_socket(socket_t socket) {
    std::string peer;
    int port = 0;
    NameOf(getpeername, socket, peer, port);
    const std::string address = engine::io::AddressShare(peer);
    {
        const std::lock_guard lock(mutex_);
        Address& entry = addresses_[address];
        if (waiting_ >= kMostWaiting) MakeRoomFor(entry);
        if (!stopping_ && waiting_ < kMostWaiting && entry.waiting.size() < kMostWaitingPerAddress) {
            entry.waiting.push_back({.socket = socket, .arrival = arrivals_++, .since = Clock::now()});
            ++waiting_;
            Wake();
            return true;
        }
        if (entry.served == 0 && entry.waiting.empty()) addresses_.erase(address);
    }
    RefuseBusy(socket);
    return false;
}

void HttpServer::MakeRoomFor(const Address& newcomer) {
    const auto greediest = std::ranges::max_element(
        addresses_, {}, [](const auto& entry) { return entry.second.waiting.size(); });
    Address& crowded = greediest->second;
    if (crowded.waiting.size() <= newcomer.waiting.size() + 1) return;
    RefuseBusy(crowded.waiting.back().socket);
    crowded.waiting.pop_back();
    --waiting_;
}

std::deque<HttpServer::Waiting>::iterator HttpServer::FirstHeard(Address& address) {
    return std::ranges::find_if(address.waiting, &Waiting::heard);
}

std::map<std::string, HttpServer::Address>::iterator HttpServer::NextTurn() {
    const bool few_free = kWorkers - serving_ <= kKeptForNewcomers;
    auto next = addresses_.end();
    std::uint64_t next_arrival = 0;
    for (auto entry = addresses_.begin(); entry != addresses_.end(); ++entry) {
        Address& address = entry->second;
        if (address.served >= kMostServedPerAddress || (few_free && address.served > 0)) continue;
        const auto heard = FirstHeard(address);
        if (heard == address.waiting.end()) continue;
        if (next == addresses_.end() || address.served < next->second.served ||
            (address.served == next->second.served && heard->arrival < next_arrival)) {
            next = entry;
            next_arrival = heard->arrival;
        }
    }
    return next;
}

void HttpServer::Watch() {
    const Clock::duration silence = std::chrono::seconds(keep_alive_timeout_sec_);
    std::vector<pollfd> watched;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = Clock::now();
        auto wait = silence;
        watched.assign(1, pollfd{.fd = wake_[0], .events = POLLIN});
        for (auto entry = addresses_.begin(); entry != addresses_.end();) {
            std::deque<Waiting>& waiting = entry->second.waiting;
            for (auto connection = waiting.begin(); connection != waiting.end();) {
                if (connection->heard) {
                    ++connection;
                } else if (now - connection->since >= silence) {
                    CloseSocket(connection->socket, Clock::duration::zero());
                    connection = waiting.erase(connection);
                    --waiting_;
                } else {
                    wait = std::min(wait, connection->since + silence - now);
                    watched.push_back({.fd = connection->socket, .events = POLLIN});
                    ++connection;
                }
            }
            entry = entry->second.served == 0 && waiting.empty() ? addresses_.erase(entry) : std::next(entry);
        }
        lock.unlock();
        const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        const int ready = poll(watched.data(), watched.size(), static_cast<int>(timeout));
        lock.lock();
        if (ready <= 0) continue;
        std::array<char, 256> drained{};
        while (read(wake_[0], drained.data(), drained.size()) > 0) {
        }
        std::vector<socket_t> heard;
        for (std::size_t index = 1; index < watched.size(); ++index) {
            if (watched[index].revents != 0) heard.push_back(watched[index].fd);
        }
        if (heard.empty()) continue;
        std::ranges::sort(heard);
        // A connection refused meanwhile to make room is gone from the list, so a descriptor of the same
        // number is a later connection, which may be taken for heard: it then waits on its worker as before.
        for (auto& [address, entry] : addresses_) {
            for (Waiting& connection : entry.waiting) {
                if (std::ranges::binary_search(heard, connection.socket)) connection.heard = true;
            }
        }
        turn_.notify_all();
    }
}

void HttpServer::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto next = addresses_.end();
        turn_.wait(lock, [&] { return stopping_ || (next = NextTurn()) != addresses_.end(); });
        if (stopping_) return;
        const auto heard = FirstHeard(next->second);
        const socket_t socket = heard->socket;
        next->second.waiting.erase(heard);
        --waiting_;
        ++next->second.served;
        ++serving_;
        const std::string address = next->first;
        lock.unlock();
        Serve(socket);
        lock.lock();
        --serving_;
        Address& entry = addresses_.at(address);
        if (--entry.served == 0 && entry.waiting.empty()) addresses_.erase(address);
        // An address held at its bound, or away from the kept workers, may have its turn now.
        turn_.notify_all();
    }
}

void HttpServer::Serve(socket_t socket) {
    const auto seconds = [](time_t whole, time_t micro = 0) {
        return std::chrono::seconds(whole) + std::chrono::microseconds(micro);
    };
    if (svr_sock_ != INVALID_SOCKET && Await(socket, POLLIN, seconds(keep_alive_timeout_sec_))) {
        RequestStream stream(socket, limits_, seconds(read_timeout_sec_, read_timeout_usec_),
                             seconds(write_timeout_sec_, write_timeout_usec_));
        current_stream = &stream;
        bool closed = false;
        process_request(stream, /*close_connection=*/true, closed, nullptr);
        current_stream = nullptr;
    }
    CloseSocket(socket);
}

}  // namespace localserver
