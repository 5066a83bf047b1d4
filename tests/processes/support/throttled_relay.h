#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// A TCP relay on the loopback address to a server on another port, which lets only so many bytes of the
/// server's answers through until it is told to let all through. What the server sent beyond that waits in
/// the relay's sockets, and is lost when the server dies.
class ThrottledRelay {
public:
    ThrottledRelay(std::uint16_t server_port, std::int64_t allowance);
    ThrottledRelay(const ThrottledRelay&) = delete;
    ~ThrottledRelay();

    std::string url() const;
    /// The server's bytes passed on so far.
    std::int64_t forwarded() const { return forwarded_; }
    void ReleaseAll();
    /// From the first request whose bytes hold `text` on, the client's requests never reach the server, as
    /// if it had stopped reading.
    void LoseRequestsFrom(std::string text);
    bool losing() const { return losing_; }

private:
    void Accept();
    void Serve(int client);
    /// Passes bytes one way until either side closes; `limited` for the server's side.
    void Pump(int from, int to, bool limited);

    const std::uint16_t server_port_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<std::int64_t> forwarded_ = 0;
    std::atomic<bool> losing_ = false;
    std::mutex lock_;
    std::condition_variable released_;
    std::int64_t allowance_;
    std::string lost_from_;
    bool stopping_ = false;
    std::vector<int> sockets_;
    std::vector<std::jthread> threads_;
    std::jthread accepting_;
};

}  // namespace test
