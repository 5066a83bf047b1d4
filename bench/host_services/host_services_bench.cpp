/*
 * Times four services of the host: the byte buffer, the KCP channel, the web socket and the
 * package download. The byte buffer is plain computation, while the others start work that goes on
 * in the background and then tick one shared world through RunUntil until a count or a state shows
 * it done. The peers and the file server run inside this same process, so the figures include
 * their work and no outside network.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/support/report.h"
#include "engine/core/world.h"
#include "engine/io/device.h"
#include "host/core/app_config.h"
#include "host/core/frame_hub.h"
#include "host/services/net/byte_buf.h"
#include "host/services/net/kcp_channel.h"
#include "host/services/net/web_socket.h"
#include "host/services/web/file_download.h"
#include "localserver/server.h"
#include "tests/host/services/peers/channel_peers.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Tavrin;
using Transport::test::KcpEchoPeer;
using Transport::test::Recorder;
using Transport::test::TextCodec;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

/// Frames of the launcher, as fast as they come, until the condition holds.
template <class Condition>
void RunUntil(engine::World& world, Condition condition) {
    // The condition is checked before each tick, so one that already holds costs no frame. The
    // loop does not sleep between frames, and after two minutes it throws, which ends the whole
    // benchmark.
    const auto give_up = Clock::now() + std::chrono::minutes(2);
    while (!condition()) {
        if (Clock::now() > give_up) throw std::runtime_error("the benchmark waited in vain");
        world.Tick(1.0f / 60);
    }
}

/// Mixed writes of every width into a buffer of the right size, then the reads of them back.
void ByteBufThroughput() {
    constexpr int kRecords = 1 << 16;
    // A record is 29 bytes, so the buffer below is created with 65536 * 29 = 1900544 bytes,
    // exactly what one round writes.
    constexpr int kRecordBytes = 1 + 2 + 2 + 4 + 4 + 16;
    constexpr int kRounds = 64;
    const std::vector<std::uint8_t> block(16, 0x5a);
    std::int64_t checksum = 0;
    const auto start = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
        Transport::ByteBuf buf(kRecords * kRecordBytes);
        for (int i = 0; i < kRecords; ++i)
            buf.WriteByte(i).WriteShort(i).WriteShortLE(i).WriteInt(i).WriteIntLE(i).WriteBytes(block);
        for (int i = 0; i < kRecords; ++i) {
            // The reads must follow the order, width and byte order of the writes, since nothing
            // in the buffer marks where a value begins.
            checksum +=
                buf.ReadByte() + buf.ReadShort() + buf.ReadShortLE() + buf.ReadInt() + buf.ReadIntLE();
            // The block is stepped over, which brings the reader to the first byte of the next
            // record.
            buf.SkipBytes(16);
        }
    }
    const double bytes = 2.0 * kRounds * kRecords * kRecordBytes;  // Each byte written once and read once.
    bench::Report("bytebuf_gb_s", bytes / Seconds(Clock::now() - start) / 1e9, "GB/s");
    if (checksum == 42) std::puts("");  // Keeps the reads from being optimised away.
}

void KcpRoundTripAndWindow(engine::World& world) {
    KcpEchoPeer peer(5);
    auto channel =
        std::make_shared<Transport::KCPChannel>(5, "127.0.0.2", peer.port(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    channel->Connect();

    constexpr int kTrips = 200;
    const std::string message(100 - 4, 'r');  // With the codec's length, 100 bytes.
    std::vector<double> trips;
    for (int i = 0; i < kTrips; ++i) {
        // The count is taken before sending, so the echo is recognised by the list growing. Only
        // one message is under way at a time, so each trip is measured alone.
        const std::size_t before = recorder->heard.size();
        const auto start = Clock::now();
        channel->WriteAndFlush(message);
        RunUntil(world, [&] { return recorder->heard.size() > before; });
        trips.push_back(Seconds(Clock::now() - start) * 1000);
    }
    bench::Report("kcp_rtt_ms", bench::Percentile(trips, 50), "ms");

    // One way, as fast as the window lets it: the send window's segments every update interval.
    constexpr int kSendWindow = 64, kMtu = 512, kIntervalMs = 10;
    // With KCP's header of 24 bytes a segment carries 488, so the bound is 64 * 488 bytes every 10
    // ms, or 3123200 bytes a second. The reported share is measured against this.
    constexpr double kBound = kSendWindow * (kMtu - engine::io::kcp::kOverhead) / (kIntervalMs / 1000.0);
    // Echoes are turned off so that only one direction carries the data.
    peer.echo = false;
    // The bytes of the round trips are already in the peer's count and must be left out of the
    // throughput.
    const std::uint64_t already = peer.received_bytes;
    // With the codec's 4 bytes a chunk is 4 * 488 = 1952 bytes, which fills four segments exactly
    // and leaves none partly empty.
    const std::string chunk(4 * (kMtu - engine::io::kcp::kOverhead) - 4, 'w');
    constexpr int kChunks = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < kChunks; ++i) channel->WriteAndFlush(chunk);
    // The 2000 chunks add 3904000 bytes, which would take 1.25 seconds at the bound.
    const std::uint64_t total = already + static_cast<std::uint64_t>(kChunks) * (chunk.size() + 4);
    RunUntil(world, [&] { return peer.received_bytes >= total; });
    const double throughput = static_cast<double>(total - already) / Seconds(Clock::now() - start);
    bench::Report("kcp_window_share", throughput / kBound, "");
    channel->Close();
    // This gives the close one more frame while the peer and the recorder still exist.
    world.Tick(1.0f / 60);
}

void WebSocketThroughput(engine::World& world) {
    Transport::test::WebSocketEchoPeer peer;
    auto channel = std::make_shared<Transport::Web::WebSocket>(peer.url(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    channel->Connect();
    constexpr int kMessages = 64;
    // The codec's 4 bytes bring each message to exactly 1 MiB.
    const std::string message((1 << 20) - 4, 'm');
    const auto start = Clock::now();
    // All messages are sent without waiting for an echo, so this measures a steady stream and not
    // round trips.
    for (int i = 0; i < kMessages; ++i) channel->WriteAndFlush(message);
    RunUntil(world, [&] { return recorder->heard.size() >= kMessages; });
    // Each message travels out and back, but its bytes are counted once: about 67.1 MB for the 64.
    const double megabytes = kMessages * static_cast<double>(message.size() + 4) / 1e6;
    bench::Report("websocket_mb_s", megabytes / Seconds(Clock::now() - start), "MB/s");
    channel->Close();
    world.Tick(1.0f / 60);
}

void DownloadThroughput(engine::World& world) {
    test::TempFolder folder;
    engine::io::Device device({.data_dir = folder.path() + "/client"});
    // Locals are destroyed in reverse order, so the server and then the device go before the
    // folder that both keep their data in.
    localserver::Server server(localserver::Settings{.data_dir = folder.path() + "/server"});
    // Clearing the shared instance makes the next call start from a new configuration, without
    // settings from earlier code. It is cleared again at the end, because by then it holds the
    // address of a server about to stop.
    AppConfig::_instance = nullptr;
    const auto config = AppConfig::instance();
    config->gameOptions.bucket_name = "bench";
    config->hotfixOptions.AssetsUrl = {{.isOn = true, .address = server.url() + "assets"}};

    constexpr int kFiles = 4;
    constexpr std::size_t kFileBytes = std::size_t{32} << 20;
    std::vector<PackageInfo::Ptr> packages;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "bench_" + std::to_string(i) + ".bundle";
        // The files are written straight into the server's folder before the clock starts, so
        // preparing 128 MiB is not part of the result.
        folder.Write("server/assets/android/" + name, std::string(kFileBytes, static_cast<char>('a' + i)));
        packages.push_back(std::make_shared<PackageInfo>(PackageInfo{.crc = 1, .version = 1, .name = name}));
    }
    const auto start = Clock::now();
    const auto task = Web::MultiFileDownload::Create(packages);
    RunUntil(world, [&] { return task->state() == Execute::RunState::Completed; });
    // Completed only says that the task has ended, so success is asked for separately; otherwise a
    // failed download could be reported as a fast one.
    if (!task->EnsureExecutedSuccessful()) throw std::runtime_error("a download failed");
    bench::Report("download_mb_s",
                  kFiles * static_cast<double>(kFileBytes) / 1e6 / Seconds(Clock::now() - start), "MB/s");
    AppConfig::_instance = nullptr;
}

}  // namespace

// What fails ends the benchmark with its message.
int main() {  // NOLINT(bugprone-exception-escape)
    // The byte buffer needs no world, so it is measured before one exists.
    ByteBufThroughput();
    engine::World world;
    FrameHub::instance();
    KcpRoundTripAndWindow(world);
    WebSocketThroughput(world);
    DownloadThroughput(world);
}
