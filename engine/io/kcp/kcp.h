#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace engine::io::kcp {

/// Bytes of the little-endian header in front of every segment.
inline constexpr int kOverhead = 24;

/// One end of a KCP conversation: reliable, ordered messages over datagrams. It reads no clock and owns no
/// socket: the caller feeds it datagrams and the time, and it hands datagrams to send to its output step.
/// Not thread-safe; one thread drives it.
class Kcp {
public:
    using Output = std::function<void(std::span<const std::uint8_t> datagram)>;

    Kcp(std::uint32_t conversation, Output output);

    /// Queues one message; 0, or below 0 when it is empty or needs more fragments than a window holds.
    int Send(std::span<const std::uint8_t> message);
    /// Takes the next whole message into `out`: its size, or below 0 when none is whole or `out` is too
    /// small.
    int Recv(std::span<std::uint8_t> out);
    /// The size of the next whole message, or -1 when none is whole yet.
    int PeekSize() const;
    /// Takes one received datagram: 0, or below 0 when it is short, of another conversation or malformed.
    int Input(std::span<const std::uint8_t> datagram);
    /// Moves the timers to `now` (milliseconds, any origin, may wrap) and sends what is due.
    void Update(std::uint32_t now);
    /// When the next Update is due, for a caller that sleeps in between.
    std::uint32_t Check(std::uint32_t now) const;
    /// Sends acknowledgements and due segments now.
    void Flush();

    /// `nodelay` also lowers the minimum retransmission time-out; `resend` is the fast-resend threshold
    /// (0 off); `no_congestion` turns congestion control off. A negative argument keeps the value.
    void NoDelay(int nodelay, int interval, int resend, int no_congestion);
    void WndSize(int send_window, int receive_window);
    /// Below 50 bytes is refused with -1.
    int SetMtu(int mtu);
    void SetMinRto(int milliseconds) { min_rto_ = static_cast<std::uint32_t>(milliseconds); }
    void SetStream(bool stream) { stream_ = stream; }
    bool IsStream() const { return stream_; }
    void SetConv(std::uint32_t conversation) { conversation_ = conversation; }

    std::uint32_t conversation() const { return conversation_; }
    std::uint32_t min_rto() const { return min_rto_; }
    int mtu() const { return mtu_; }
    /// Segments sent or queued and not yet acknowledged.
    int WaitSnd() const { return static_cast<int>(send_buffer_.size() + send_queue_.size()); }
    /// True once a segment has been sent as often as the dead-link limit allows.
    bool dead() const { return dead_; }

private:
    struct Segment {
        std::uint32_t conversation = 0;
        std::uint8_t command = 0;
        std::uint8_t fragment = 0;
        std::uint16_t window = 0;
        std::uint32_t timestamp = 0;
        std::uint32_t serial = 0;
        std::uint32_t unacknowledged = 0;
        std::uint32_t resend_at = 0;
        std::uint32_t rto = 0;
        std::uint32_t fast_ack = 0;
        std::uint32_t transmissions = 0;
        std::vector<std::uint8_t> data;
    };

    void Encode(const Segment& segment);
    void FlushPending();
    void ParseUna(std::uint32_t una);
    void ParseAck(std::uint32_t serial);
    void ParseFastAck(std::uint32_t serial);
    void ParseData(Segment segment);
    void ShrinkBuffer();
    void UpdateAck(std::int32_t rtt);
    void MoveReceived();
    std::uint16_t UnusedWindow() const;

    std::uint32_t conversation_;
    Output output_;
    int mtu_;
    int mss_;
    bool stream_ = false;
    bool dead_ = false;

    std::uint32_t send_una_ = 0, send_next_ = 0, receive_next_ = 0;
    std::uint32_t ssthresh_;
    std::int32_t rtt_variance_ = 0, smoothed_rtt_ = 0, rto_;
    std::uint32_t min_rto_;
    std::uint32_t send_window_, receive_window_, remote_window_, congestion_window_ = 0;
    std::uint32_t probe_ = 0;
    std::uint32_t current_ = 0, interval_, flush_at_ = 0;
    bool updated_ = false;
    std::uint32_t probe_at_ = 0, probe_wait_ = 0;
    std::uint32_t dead_link_;
    std::uint32_t increase_ = 0;
    int nodelay_ = 0;
    int fast_resend_ = 0;
    int fast_limit_;
    bool no_congestion_ = false;

    std::deque<Segment> send_queue_, receive_queue_, send_buffer_, receive_buffer_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> acks_;  ///< Serial and timestamp.
    std::vector<std::uint8_t> pending_;                          ///< The datagram being filled.
};

}  // namespace engine::io::kcp
