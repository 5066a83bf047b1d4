/*
 * Runs a client and a server host against each other in memory and compares all that they send, as
 * lines of hex, with a captured handshake. Transmitting only queues a datagram; the loop hands it
 * to the other host, whose replies join the queue until it runs dry.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/rudp/host.h"
#include "tests/support/temp_folder.h"

namespace engine::io::rudp {
namespace {

TEST(RudpHandshake, IsByteForByteTheCapturedOne) {
    std::vector<std::string> captured;
    std::ifstream file(test::FixturePath("engine/io/rudp/handshake.txt"));
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#') captured.push_back(line);
    }
    ASSERT_FALSE(captured.empty());
    // The first datagram is filled with zeros up to the largest size tried, two digits a byte, so
    // the capture need not spell them out.
    captured[0].resize(std::string_view("client ").size() + 2 * (Host::kMaxMtu - kIpUdpHeaderSize), '0');

    const Endpoint client_address{"127.0.0.1", 45872}, server_address{"127.0.0.1", 45871};
    std::deque<std::pair<Endpoint, std::string>> travelling;
    const auto transmit = [&](const Endpoint& to, std::string_view bytes) {
        travelling.emplace_back(to, bytes);
    };
    Host client({.guid = 0xa11bab02c24d9732, .transmit = transmit}, 0);
    Host server({.guid = 0xef02d623a3a4239d, .transmit = transmit}, 1);

    std::vector<std::string> spoken;
    for (client.Connect(server_address, {}); !travelling.empty(); travelling.pop_front()) {
        // This reference outlives the replies that Receive queues, as a deque leaves its elements
        // in place when it grows at an end.
        const auto& [to, bytes] = travelling.front();
        const bool from_client = to == server_address;
        const std::vector<std::uint8_t> octets(bytes.begin(), bytes.end());
        spoken.push_back(fmt::format("{} {:02x}", from_client ? "client" : "server", fmt::join(octets, "")));
        (from_client ? server : client).Receive(from_client ? client_address : server_address, bytes, {});
    }
    EXPECT_EQ(spoken, captured);
}

}  // namespace
}  // namespace engine::io::rudp
