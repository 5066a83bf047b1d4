/*
 * Tests the KCP protocol in two ways. Pair joins two ends through a simulated network and steps
 * their clock by hand, so seconds of loss, duplication and reordering pass without real waiting
 * and come out the same on every run. The other tests use single ends, or two wired directly
 * together, and feed them hand-built segments to pin down return codes and limits. Kcp never
 * touches a socket here: it hands datagrams to a callback and gets them through Input.
 */
#include "engine/io/kcp/kcp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/io/lossy/lossy_link.h"

namespace engine::io::kcp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Contents depend on the index and the position, modulo 256: Message(1, 3) is 31, 32, 33. A
// swapped message or misplaced fragment therefore shows up in a comparison.
Bytes Message(int index, std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(index * 31 + i);
    return bytes;
}

/// Two ends on a network whose clock the test steps by a millisecond at a time.
class Pair {
public:
    // Both ends use conversation 7, since an end refuses segments of another. The callbacks
    // capture this, so a Pair must stay where it was built.
    explicit Pair(test::LossyLink link) : link_(link) {
        for (int side = 0; side < 2; ++side) {
            ends_[side] = std::make_unique<Kcp>(7, [this, side](std::span<const std::uint8_t> datagram) {
                for (const auto delay : link_.NextDelays())
                    travelling_.emplace(now_ + static_cast<std::uint32_t>(delay.count()),
                                        Flight{1 - side, Bytes(datagram.begin(), datagram.end())});
            });
            ends_[side]->NoDelay(1, 10, 2, 1);
            ends_[side]->WndSize(64, 64);
            ends_[side]->SetMtu(512);
            // Has to follow NoDelay, which sets the minimum to 30 and would undo it.
            ends_[side]->SetMinRto(10);
        }
    }

    Kcp& operator[](int side) { return *ends_[side]; }

    /// Runs the clock and collects what each side receives.
    void Run(std::uint32_t milliseconds) {
        // Compares with != because the clock wraps: from 0xfffffffe, five milliseconds end at 3,
        // and a < would stop at once.
        for (const std::uint32_t end = now_ + milliseconds; now_ != end; ++now_) {
            while (!travelling_.empty() && travelling_.begin()->first <= now_) {
                auto flight = travelling_.extract(travelling_.begin()).mapped();
                EXPECT_EQ(ends_[flight.to]->Input(flight.bytes), 0);
            }
            for (int side = 0; side < 2; ++side) {
                ends_[side]->Update(now_);
                // One update can complete several messages, so they are drained until none is
                // left; PeekSize is negative then.
                for (int size; (size = ends_[side]->PeekSize()) > 0;) {
                    Bytes message(static_cast<std::size_t>(size));
                    ASSERT_EQ(ends_[side]->Recv(message), size);
                    received[side].push_back(std::move(message));
                }
            }
        }
    }

    std::vector<Bytes> received[2];

private:
    struct Flight {
        int to;
        Bytes bytes;
    };
    test::LossyLink link_;
    std::unique_ptr<Kcp> ends_[2];
    std::multimap<std::uint32_t, Flight> travelling_;
    std::uint32_t now_ = 0xffffff00;  // Close to the wrap of the 32-bit clock.
};

TEST(Kcp, MessagesArriveWholeAndInOrderThroughLossDuplicationAndReordering) {
    Pair pair({.loss = 0.2, .duplication = 0.2, .max_delay_ms = 40});
    std::vector<Bytes> sent[2];
    for (int i = 0; i < 300; ++i) {
        // Sizes cross the segment size, so most messages travel as several fragments.
        sent[0].push_back(Message(i, 1 + static_cast<std::size_t>(i * 97 % 3000)));
        sent[1].push_back(Message(-i, 100));
        ASSERT_EQ(pair[0].Send(sent[0].back()), 0);
        ASSERT_EQ(pair[1].Send(sent[1].back()), 0);
        // Only five milliseconds between sends, less than many of the delays, so messages overlap
        // on the way.
        pair.Run(5);
    }
    // Simulated time for the retransmissions to finish; afterwards WaitSnd must be zero, meaning
    // that nothing still awaits acknowledgement.
    pair.Run(20'000);
    EXPECT_EQ(pair.received[1], sent[0]);
    EXPECT_EQ(pair.received[0], sent[1]);
    EXPECT_EQ(pair[0].WaitSnd(), 0);
    EXPECT_FALSE(pair[0].dead());
}

TEST(Kcp, RefusesWhatItCannotCarry) {
    Kcp kcp(7, [](std::span<const std::uint8_t>) {});
    EXPECT_LT(kcp.Send({}), 0);
    // One fragment carries the default MTU of 1400 less the header. 128 full fragments are refused
    // and 127 accepted, which fixes the limit from both sides.
    EXPECT_LT(kcp.Send(Message(0, 128 * (1400 - kOverhead))), 0) << "more fragments than a window holds";
    EXPECT_EQ(kcp.Send(Message(0, 127 * (1400 - kOverhead))), 0);
    EXPECT_EQ(kcp.SetMtu(49), -1);
    EXPECT_EQ(kcp.mtu(), 1400);

    Bytes header(kOverhead, 0);
    EXPECT_EQ(kcp.Input(Bytes(kOverhead - 1, 0)), -1) << "shorter than a header";
    // Byte 0 is the low byte of the conversation, byte 4 the command (81 is a push) and byte 20
    // the low byte of the body length. Each step mends the previous fault before adding the next,
    // so every return code has one cause.
    header[0] = 8;
    header[4] = 81;
    EXPECT_EQ(kcp.Input(header), -1) << "another conversation";
    header[0] = 7;
    header[4] = 99;
    EXPECT_EQ(kcp.Input(header), -3) << "an unknown command";
    header[4] = 81;
    header[20] = 5;
    EXPECT_EQ(kcp.Input(header), -2) << "a body longer than the datagram";
    EXPECT_EQ(kcp.PeekSize(), -1);
}

TEST(Kcp, NoDelayRaisesTheMinimumRetransmissionTimeOutUntilItIsSetAgain) {
    Kcp kcp(1, [](std::span<const std::uint8_t>) {});
    kcp.NoDelay(1, 10, 2, 1);
    EXPECT_EQ(kcp.min_rto(), 30u);
    kcp.SetMinRto(10);
    EXPECT_EQ(kcp.min_rto(), 10u);
}

TEST(Kcp, AMessageTooLargeForTheCallersBufferStaysQueued) {
    Kcp receiver(7, [](std::span<const std::uint8_t>) {});
    // Datagrams go straight into the receiver within the sender's Update, and the receiver's own
    // output is discarded, so no acknowledgement comes back.
    Kcp sender(7, [&](std::span<const std::uint8_t> datagram) { receiver.Input(datagram); });
    sender.NoDelay(1, 10, 2, 1);  // No congestion window, so all fragments leave at once.
    ASSERT_EQ(sender.Send(Message(1, 3000)), 0);
    sender.Update(0);
    ASSERT_EQ(receiver.PeekSize(), 3000);
    // One byte too short. The refusal must leave the message queued, so that the second call still
    // gets it whole.
    Bytes small(2999);
    EXPECT_EQ(receiver.Recv(small), -3);
    Bytes enough(3000);
    EXPECT_EQ(receiver.Recv(enough), 3000);
    EXPECT_EQ(enough, Message(1, 3000));
}

/// A peer's push segment: fragment numbers count down to 0, the message's last.
Bytes Push(std::uint32_t serial, std::uint8_t fragment, const Bytes& data) {
    // Multi-byte fields are little-endian and only their low byte is set, so serial and data size
    // must stay below 256.
    Bytes segment(kOverhead, 0);
    segment[0] = 7;
    segment[4] = 81;
    segment[5] = fragment;
    segment[6] = 128;
    segment[12] = static_cast<std::uint8_t>(serial);
    segment[20] = static_cast<std::uint8_t>(data.size());
    segment.insert(segment.end(), data.begin(), data.end());
    return segment;
}

TEST(Kcp, APeersEmptyFragmentsAddNothingToTheMessage) {
    Kcp kcp(7, [](std::span<const std::uint8_t>) {});
    // Three fragments numbered 2, 1, 0 with 0, 2 and 0 bytes make one message of two bytes, all in
    // a single datagram.
    Bytes datagram = Push(0, 2, {});
    for (const Bytes& segment : {Push(1, 1, {1, 2}), Push(2, 0, {})})
        datagram.insert(datagram.end(), segment.begin(), segment.end());
    ASSERT_EQ(kcp.Input(datagram), 0);
    ASSERT_EQ(kcp.PeekSize(), 2);
    Bytes message(2);
    EXPECT_EQ(kcp.Recv(message), 2);
    EXPECT_EQ(message, (Bytes{1, 2}));

    ASSERT_EQ(kcp.Input(Push(3, 0, {})), 0);
    // Zero means that an empty message is waiting, as opposed to -1 for none at all.
    EXPECT_EQ(kcp.PeekSize(), 0);
    EXPECT_EQ(kcp.Recv({}), 0) << "an empty message is taken like any other";
    EXPECT_EQ(kcp.PeekSize(), -1);
}

}  // namespace
}  // namespace engine::io::kcp
