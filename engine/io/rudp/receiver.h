#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/io/rudp/datagram.h"

namespace engine::io::rudp {

/// The incoming half of a connection: drops repeats, joins split messages and restores their order.
/// Sequenced messages, which this transport never sends, are passed on as they come.
class Receiver {
public:
    /// By default, the most that a peer can make it hold for messages that are incomplete or early.
    static constexpr std::size_t kMaxHeldBytes = 4 * 1024 * 1024;

    explicit Receiver(std::size_t max_held_bytes = kMaxHeldBytes) : max_held_bytes_(max_held_bytes) {}

    /// The receipts to send for a data datagram: its ACK, and a NAK for the numbers it overtook.
    std::vector<Datagram> Receipts(std::uint32_t datagram_number);

    /// Appends the messages that the segment makes deliverable. False when the peer has overstepped a bound
    /// or contradicted itself; nothing it sends can be relied on after that.
    [[nodiscard]] bool Accept(Segment segment, std::vector<std::string>& messages);

private:
    struct Assembly {
        std::uint32_t count = 0;
        std::size_t size = 0;
        std::map<std::uint32_t, std::string> pieces;
    };

    struct Channel {
        std::int64_t next = 0;
        std::map<std::int64_t, std::string> early;
    };

    bool IsFirstArrival(std::int64_t number);
    bool Join(Segment piece, std::vector<std::string>& messages);
    void Deliver(Segment whole, std::vector<std::string>& messages);
    std::string Release(std::string& held);

    std::int64_t next_datagram_ = 0;
    std::int64_t first_missing_ = 0;  ///< Every segment number below it has arrived.
    std::set<std::int64_t> arrived_;  ///< Those above it that have.
    std::map<std::uint16_t, Assembly> assemblies_;
    std::map<std::uint8_t, Channel> channels_;
    std::size_t max_held_bytes_;
    std::size_t held_bytes_ = 0;
};

}  // namespace engine::io::rudp
