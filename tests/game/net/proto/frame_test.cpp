/*
 * Checks how frames are built and how a byte stream is cut back into them. A frame is an
 * eight-byte header, holding a flag, a spare byte, a two-byte opcode and a four-byte length,
 * followed by the body. Valid frames come from BuildFrame, while RawFrame makes headers that
 * BuildFrame would not produce. ReadInto drives the reader: append bytes, then take frames until
 * none is complete.
 */
#include "game/net/proto/frame.h"

#include <gmock/gmock.h>

#include <random>

#include "game/net/proto/compression.h"

namespace game {
namespace {

using namespace std::string_literals;
using enum opclient_t;

using Received = std::vector<std::pair<opclient_t, std::string>>;

// Frames are stored as they are read, so those ahead of a bad one remain in received when Next
// throws.
void ReadInto(Received& received, FrameReader& reader, std::string_view bytes) {
    reader.Append(bytes);
    while (auto frame = reader.Next()) received.emplace_back(frame->opcode, std::move(frame->body));
}

/// A frame with any flag, second byte and announced length.
std::string RawFrame(char flag, std::uint32_t length, std::string_view body = {}, char second = 0) {
    std::string frame = {flag, second, '\x09', '\x9d'};
    // The lowest byte goes first, and the cast drops the higher bits.
    for (int shift = 0; shift < 32; shift += 8) frame += static_cast<char>(length >> shift);
    return frame += body;
}

// The announced length is that of the compressed stream, not of the text inside it.
std::string CompressedFrame(std::string_view stream) { return RawFrame(1, stream.size(), stream); }

TEST(Frame, HeaderIsLittleEndianAndBodiesAreCompressedFrom1024Bytes) {
    EXPECT_EQ(BuildFrame(CMSG_REQUEST_GATE), "\x00\x00\x94\x75\x00\x00\x00\x00"s);
    EXPECT_EQ(BuildFrame(SMSG_LOGIN_PLAYER, std::string(1023, 'x')),
              "\x00\x00\x09\x9d\xff\x03\x00\x00"s + std::string(1023, 'x'));

    const std::string large = BuildFrame(SMSG_LOGIN_PLAYER, std::string(1024, 'x'));
    EXPECT_EQ(large[0], 1);
    // Comparing the lowest length byte alone is enough, since 1024 equal letters shrink to far
    // fewer than 128 bytes.
    EXPECT_EQ(static_cast<std::size_t>(large[4]), large.size() - Packet::size);
    EXPECT_EQ(large[Packet::size], '\x78') << "a zlib header, not raw deflate";
}

TEST(Frame, StreamSplitAtAnyByteGivesTheSameFrames) {
    const Received sent = {
        {CMSG_BEAT, ""}, {SMSG_LOGIN_PLAYER, std::string(5000, 'p')}, {END_ERROR_MESSAGE, "abc"}};
    std::string stream;
    for (const auto& [opcode, body] : sent) stream += BuildFrame(opcode, body);

    // Both ends are included, so one of the two parts is empty in the first and last rounds.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameReader reader;
        Received received;
        ReadInto(received, reader, stream.substr(0, cut));
        ReadInto(received, reader, stream.substr(cut));
        ASSERT_EQ(received, sent) << "cut at " << cut;
    }
}

TEST(Frame, AnyFlagButZeroMeansCompressedAndTheSecondByteIsIgnored) {
    const std::string stream = utils::Compress("snow");
    FrameReader reader;
    reader.Append(RawFrame(2, stream.size(), stream) + RawFrame(0, 4, "rain", '\x7f'));
    EXPECT_EQ(reader.Next().value().body, "snow");
    EXPECT_EQ(reader.Next().value().body, "rain");
}

TEST(Frame, BadFrameThrowsAfterTheSoundOnesBeforeIt) {
    const std::string stream = utils::Compress("a snowball");
    // The first two cases carry no body, so the header alone must be enough to refuse them. The
    // shortened stream lacks only the last byte of its checksum. The last case is small on the
    // wire, so the limit has to hold for the inflated size too.
    const std::pair<const char*, std::string> cases[] = {
        {"negative length", RawFrame(0, 0xffffffff)},
        {"oversized", RawFrame(0, kMaxBodySize + 1)},
        {"not zlib", CompressedFrame("garbage")},
        {"empty stream", CompressedFrame("")},
        {"cut short", CompressedFrame(stream.substr(0, stream.size() - 1))},
        {"inflates too far", CompressedFrame(utils::Compress(std::string(kMaxBodySize + 1, '\0')))},
    };
    for (const auto& [name, bytes] : cases) {
        FrameReader reader;
        Received received;
        EXPECT_THROW(ReadInto(received, reader, BuildFrame(CMSG_BEAT) + bytes), FrameError) << name;
        EXPECT_EQ(received.size(), 1u) << name;
    }
}

TEST(Frame, MutatedStreamsAreReadOrRejected) {
    const std::string stream =
        BuildFrame(CMSG_LOGIN, "name") + BuildFrame(SMSG_LOGIN, std::string(2000, 'z'));
    // The fixed seed repeats the same 3000 mutations in each run. A changed length may merely
    // leave the reader waiting, which is fine; any exception other than FrameError fails the test.
    std::mt19937 random(1);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = stream;
        mutated[random() % mutated.size()] = static_cast<char>(random());
        FrameReader reader;
        Received received;
        try {
            ReadInto(received, reader, mutated);
        } catch (const FrameError&) {
            ++rejected;
        }
    }
    // Without a single rejection the loop would not have reached the error paths.
    EXPECT_GT(rejected, 0);
}

TEST(Opcodes, ValueWithoutANameReadsAsItsNumber) {
    EXPECT_EQ(OpcodeName(opclient_t{40203}), "SMSG_WBE_LOGIN");
    EXPECT_EQ(OpcodeName(opclient_t{30318}), "30318");
}

}  // namespace
}  // namespace game
