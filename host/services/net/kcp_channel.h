#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/services/net/channel.h"

namespace engine::io::kcp {
class Kcp;
}

namespace Tavrin::Transport {

/// A channel of reliable messages over UDP. A thread of its own moves received datagrams and queued messages
/// through the KCP transport at least every 10 ms, at once when traffic arrives, and reports silence from the
/// server as a time-out, pass after pass, once a first datagram has come.
class KCPChannel : public IChannel {
public:
    using Clock = std::chrono::steady_clock;

    /// `address` is a numeric IP address, or empty for none; `port` is the server's and this end's.
    KCPChannel(int cid, std::string address, std::uint16_t port, std::unique_ptr<INetworkSerialized> codec);
    // Closing throws only where the standard library fails (a lock, a thread, an allocation), after which the
    // program cannot go on.
    ~KCPChannel() override;  // NOLINT(bugprone-exception-escape)

    bool IsConnected() const override { return running_; }
    /// The sender of the last datagram, or empty before any came.
    std::string uri() const;
    /// Binds the local port and starts the update thread. A bad address or a port that cannot be bound fails
    /// the task; any other failure reaches the handlers.
    Task<> Connect() override;
    using IChannel::WriteAndFlush;
    /// Encodes now and queues for the next pass.
    Task<> WriteAndFlush(const Message& message) override;
    Task<> Close() override;

    // Kept for the next Connect.
    void NoDelay(int nodelay, int interval, int resend, int nc);
    void WndSize(int sndwnd, int rcvwnd);
    void SetMtu(int mtu);
    // Applied to the running transport at once; meaningful only after Connect.
    void SetMinRto(int min);
    void SetStream(bool stream);
    bool IsStream() const;
    void SetConv(int conv);
    /// Milliseconds of silence before a time-out is reported; 0 or less turns the check off.
    void Timeout(std::int64_t timeout) { timeout_ = timeout; }
    /// Queues one encoded message.
    void Send(ByteBuf content);

    /// The running transport's minimum retransmission time-out, for tests of the settings.
    int min_rto() const;

private:
    class Socket;

    void run();
    void Update();
    /// The transport's way out: one datagram to the server.
    void output(std::span<const std::uint8_t> msg);
    /// Milliseconds since the channel was made, as the transport counts them.
    std::uint32_t Now() const;
    void Received(ByteBuf datagram, std::string sender);
    void Wake();

    std::shared_ptr<Socket> client_;
    std::atomic<bool> running_ = false;
    mutable std::mutex kcp_mutex_;  ///< The update thread holds it for a pass; settings take it too.
    std::unique_ptr<engine::io::kcp::Kcp> kcp_;

    mutable std::mutex LOCK;
    std::mutex SEND_LOCK;
    std::list<ByteBuf> received_;
    std::list<ByteBuf> sendList_;

    int nodelay_ = 1;
    int interval_ = 10;
    int resend_ = 2;
    int nc_ = 1;
    int sndwnd_ = 64;
    int rcvwnd_ = 64;
    int mtu_ = 512;
    static constexpr int kMinRto = 10;
    static constexpr auto kPassInterval = std::chrono::milliseconds(10);

    std::atomic<bool> needUpdate_ = false;
    std::atomic<std::int64_t> timeout_ = 10000;
    std::optional<Clock::time_point> lastTime_;  ///< Guarded by LOCK.
    std::string curAddr_;                        ///< Guarded by LOCK.
    std::uint32_t next_update_ = 0;

    std::shared_ptr<INetworkSerialized> serialized_;
    int cid_;
    std::string address_;
    std::uint16_t port_;

    Clock::time_point epoch_ = Clock::now();
    std::mutex wake_mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace Tavrin::Transport
