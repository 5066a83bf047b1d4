/*
 * Connects two hosts through a map of datagrams ordered by arrival time, under a clock that moves
 * only in Run. A host's transmit function calls Carry, which logs the datagram and schedules as
 * many copies as the link gives delays. Run delivers what is due, updates both hosts and moves
 * their packets into the nodes, where tests read them. Latency, path size and link may be changed
 * between runs and affect what is sent from then on.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/io/rudp/host.h"
#include "tests/engine/io/lossy/lossy_link.h"

namespace engine::io::rudp {

/// A client and a server host on a network whose clock the test steps.
class SimulatedNetwork {
public:
    struct Node {
        // The transmit function keeps a pointer to this node and reads its address at each send,
        // so a node must stay where it was built, and a test may change the address later.
        Node(SimulatedNetwork& network, Endpoint at, std::uint64_t guid, int max_incoming,
             std::size_t max_held_bytes = Receiver::kMaxHeldBytes)
            : address(std::move(at)),
              host({.guid = guid,
                    .timeout = kTimeout,
                    .max_held_bytes = max_held_bytes,
                    .transmit = [this, &network](
                                    const Endpoint& to,
                                    std::string_view bytes) { network.Carry(address, to, bytes); }},
                   max_incoming) {}

        std::vector<MessageId> news() const {
            std::vector<MessageId> ids;
            for (const Packet& packet : packets) ids.push_back(packet.id);
            return ids;
        }

        Endpoint address;
        Host host;
        std::vector<Packet> packets;
    };

    struct Transmission {
        Endpoint from, to;
        std::string bytes;
    };

    static constexpr Time kTimeout{3000};

    explicit SimulatedNetwork(test::LossyLink lossy = {.loss = 0, .duplication = 0, .max_delay_ms = 0})
        : link(lossy) {}
    /// The server's connections hold at most `max_held_bytes` of what is incomplete or early.
    explicit SimulatedNetwork(std::size_t max_held_bytes)
        : link({.loss = 0, .duplication = 0, .max_delay_ms = 0}),
          server(*this, {"10.0.0.2", 2000}, 2, 1, max_held_bytes) {}

    void Run(Time duration) {
        // Time passes in whole steps of 10 ms, so 15 ms become 20, and a duration of zero does
        // nothing.
        for (const Time end = now + duration; now < end; now += Time(10)) {
            while (!travelling_.empty() && travelling_.begin()->first <= now) {
                // Taken out of the map before delivery, as Receive may add replies. Without
                // latency or delay these are due at once and go out in this same loop.
                const auto arrived = travelling_.extract(travelling_.begin());
                const auto& [from, to, bytes] = arrived.mapped();
                for (Node* node : {&client, &server}) {
                    if (node->address == to) node->host.Receive(from, bytes, now);
                }
            }
            for (Node* node : {&client, &server}) {
                node->host.Update(now);
                while (auto packet = node->host.NextPacket()) node->packets.push_back(std::move(*packet));
            }
        }
    }

    /// Connects the two and forgets the news of it.
    [[nodiscard]] bool Connect() {
        // The full ten seconds pass even if the handshake ends sooner; tests that need a young
        // connection call the host themselves.
        client.host.Connect(server.address, now);
        Run(Time(10'000));
        const bool up = client.news() == std::vector{MessageId::kConnectionRequestAccepted} &&
                        server.news() == std::vector{MessageId::kNewIncomingConnection};
        client.packets.clear();
        server.packets.clear();
        return up;
    }

    test::LossyLink link;
    std::size_t path_mtu = Host::kMaxMtu;
    Time latency{};
    Time now{};
    std::vector<Transmission> log;
    Node client{*this, {"10.0.0.1", 1000}, 1, 0};
    Node server{*this, {"10.0.0.2", 2000}, 2, 1};

private:
    void Carry(const Endpoint& from, const Endpoint& to, std::string_view bytes) {
        // Logged first, so the log also has what is too large or lost.
        log.push_back({from, to, std::string(bytes)});
        if (bytes.size() + kIpUdpHeaderSize > path_mtu) return;
        for (const Time delay : link.NextDelays()) travelling_.emplace(now + latency + delay, log.back());
    }

    std::multimap<Time, Transmission> travelling_;
};

}  // namespace engine::io::rudp
