#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/io/rudp/datagram.h"
#include "engine/io/rudp/wire.h"

namespace engine::io::rudp {

/// The outgoing half of a connection: splits messages, packs them into datagrams and resends what was lost.
class Sender {
public:
    explicit Sender(std::size_t mtu) : capacity_(mtu - kIpUdpHeaderSize - Datagram::kHeaderSize) {}

    /// Ordered messages use channel 0. An unreliable message must fit one datagram.
    void Queue(std::string_view message, Reliability reliability);
    /// Takes an ACK or a NAK.
    void OnReceipt(const Datagram& receipt, Time now);
    /// The datagrams due now: resends first, then as much that is new as the window allows.
    std::vector<Datagram> Flush(Time now);

    /// Reliable bytes not yet acknowledged, sent or not.
    std::size_t backlog() const { return waiting_bytes_ + in_flight_bytes_; }

private:
    struct InFlight {
        Segment segment;
        Time resend_at{};
        int sends = 0;
        std::int64_t last_datagram = 0;
    };

    struct SentDatagram {
        Time sent_at{};
        std::vector<std::int64_t> segments;
    };

    void Admit();
    void Acknowledge(const SentDatagram& datagram, Time now);
    void Hasten(std::int64_t number, const SentDatagram& datagram, Time now);
    void Pack(Segment segment, std::vector<Datagram>& datagrams, std::size_t& room);
    Time ResendDelay(int earlier_sends) const;

    std::size_t capacity_;  ///< Of one datagram, after its header.
    std::vector<Segment> unreliable_;
    std::deque<Segment> waiting_;
    std::map<std::int64_t, InFlight> in_flight_;    ///< By segment number.
    std::map<std::int64_t, SentDatagram> history_;  ///< By datagram number.
    std::size_t waiting_bytes_ = 0;
    std::size_t in_flight_bytes_ = 0;
    std::int64_t next_datagram_ = 0;
    std::int64_t next_segment_ = 0;
    std::uint32_t next_order_ = 0;
    std::uint16_t next_split_ = 0;
    std::optional<double> round_trip_ms_;
    double round_trip_spread_ms_ = 0;
};

}  // namespace engine::io::rudp
