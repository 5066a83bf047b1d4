/*
 * Downloads packages from loopback servers and checks what ends up in the client's file store. The
 * fixture's server gives out files that a test writes below server/assets/android, and the hotfix
 * settings point the downloads there. A test hands a package list to MultiFileDownload, pumps
 * until the task completes, then reads its results, its failed contexts and the log. For answers
 * without end or cut short, a test runs an httplib server on a thread of its own, and the counters
 * shared with its handlers are atomic.
 */
#include <gmock/gmock.h>

#include <httplib.h>
#include <atomic>
#include <filesystem>

#include "engine/io/device.h"
#include "host/core/app_config.h"
#include "host/core/client_file.h"
#include "host/services/web/file_download.h"
#include "localserver/server.h"
#include "tests/host/support/host_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin::Web {
namespace {

// Byte i is index * 7 + i * 13 cut to eight bits, so Content(1, n) starts 7, 20, 33. Different
// indexes start differently, which shows up a file stored under another's name.
std::string Content(int index, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(index * 7 + i * 13);
    return bytes;
}

// Leaves the length at its default, so a package made here announces no size. Tests that need one
// set it afterwards.
PackageInfo::Ptr Package(std::string name, std::uint32_t version = 0, std::uint32_t crc = 0) {
    auto package = std::make_shared<PackageInfo>();
    package->name = std::move(name);
    package->version = version;
    package->crc = crc;
    return package;
}

// The constructor body runs once the members exist, so server_ already has its address when the
// settings are filled in.
class DownloadsTest : public test::HostWorld {
protected:
    DownloadsTest() {
        const auto config = AppConfig::instance();
        config->gameOptions.bucket_name = "bucket";
        // The entry that is off comes first and names a port where nothing is expected to answer,
        // so downloads succeed only if isOn is respected.
        config->hotfixOptions.AssetsUrl = {{.isOn = false, .address = "http://127.0.0.1:1/off"},
                                           {.isOn = true, .address = server_.url() + "assets"}};
    }

    std::shared_ptr<MultiFileDownload> Finish(std::shared_ptr<MultiFileDownload> task) {
        // A timeout is recorded as a failure but does not end the test: the unfinished task is
        // still returned and the caller's checks go on.
        EXPECT_TRUE(PumpUntil([&] { return task->state() == Execute::RunState::Completed; },
                              std::chrono::seconds(60)));
        return task;
    }

    // Declared first because device_ and server_ take their folders from it, and so destroyed
    // last, after both have let go of their files.
    test::TempFolder data_;
    engine::io::Device device_{{.data_dir = data_.path() + "/client"}};
    localserver::Server server_{localserver::Settings{.data_dir = data_.path() + "/server"}};
};

TEST_F(DownloadsTest, PackagesArriveSideBySideIntoTheFileStore) {
    std::vector<PackageInfo::Ptr> packages;
    for (int i = 0; i < 25; ++i) {
        const std::string name = "Pack_" + std::to_string(i) + ".bundle";
        // Sizes run from 1000 bytes for the first package to 121000 for the last, so the downloads
        // end at different times.
        data_.Write("server/assets/android/" + name, Content(i, 1000 + static_cast<std::size_t>(i) * 5000));
        packages.push_back(Package(name, static_cast<std::uint32_t>(i + 1), 77));
    }
    std::vector<float> progress;
    const auto task = MultiFileDownload::Create(packages);
    // The order of the packages is part of what identifies a list: the same list finds the task
    // that exists, the reversed one does not.
    EXPECT_EQ(MultiFileDownload::Create(packages), task) << "one list, one task";
    auto reversed = packages;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_NE(MultiFileDownload::Create(reversed), task);
    task->ListenerProgres([&](float value) { progress.push_back(value); });
    // Pumping stops at the first step that shows a running download, and by then the whole first
    // batch has started. With ten running one more may still start, which makes eleven.
    ASSERT_TRUE(PumpUntil([&] { return !task->downloading.empty(); }));
    EXPECT_EQ(task->downloading.size(), 11u) << "a new one starts while ten or fewer run";

    Finish(task);
    EXPECT_TRUE(task->EnsureExecutedSuccessful());
    ASSERT_EQ(task->result().size(), 25u);
    // Results are looked up among the packages and not compared by index, so the test does not
    // depend on the order of arrival.
    for (const auto& context : task->result())
        EXPECT_TRUE(std::ranges::count(packages, context->package)) << "each arrival knows its package";
    ASSERT_FALSE(progress.empty());
    // Progress may repeat a value but not fall back, and 1.0 must be reported a single time, at
    // the very end.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1);
    // The smallest and the largest file stand for the rest. Version and crc must be those the
    // package was announced with.
    for (int i : {0, 24}) {
        const auto stored = Client::File::ReadData("Pack_" + std::to_string(i) + ".bundle",
                                                   static_cast<std::uint32_t>(i + 1), 77);
        EXPECT_EQ(std::string(stored.begin(), stored.end()),
                  Content(i, 1000 + static_cast<std::size_t>(i) * 5000))
            << i;
    }
}

TEST_F(DownloadsTest, AFileThatNeverArrivesIsTriedFiveTimesAndTheListStillEnds) {
    data_.Write("server/assets/android/here.bundle", "here");
    std::vector<float> progress;
    const auto task =
        MultiFileDownload::Create(std::vector{Package("missing.bundle"), Package("here.bundle")});
    task->ListenerProgres([&](float value) { progress.push_back(value); });
    Finish(task);
    EXPECT_FALSE(task->EnsureExecutedSuccessful());
    ASSERT_EQ(task->result().size(), 1u);
    EXPECT_EQ(task->result()[0]->name, "here.bundle");
    // Both files are in download_completion, failed or not, while result() holds only the one that
    // arrived. The missing file comes second although it was listed first, because its retries
    // outlast the other download.
    ASSERT_EQ(task->download_completion.size(), 2u);
    const auto& failed = task->download_completion[1];
    EXPECT_EQ(failed->retryCount, 5);
    EXPECT_EQ(failed->state, DownloadState::Failure);
    // A file that has been given up counts as done, otherwise progress would stop short of 1.0 and
    // the list would not end.
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_FALSE(Client::File::Exists("missing.bundle"));

    // An empty list has nothing to wait for and still has to complete, as a success.
    const auto empty = Finish(MultiFileDownload::Create(std::vector<PackageInfo::Ptr>{}));
    EXPECT_TRUE(empty->EnsureExecutedSuccessful());
    EXPECT_TRUE(empty->result().empty());
}

// A package longer than the store keeps was fetched whole, each of eleven at once in memory, only to be
// refused by the store: three announced at 300 MiB held 936 MiB.
TEST_F(DownloadsTest, AnAnswerLongerThanItsListAnnouncesOrThanTheStoreKeepsIsRefusedAsItComes) {
    // Without end, and without a length: only what arrives can be counted.
    httplib::Server endless;
    std::atomic<std::uint64_t> sent = 0;
    endless.Get("/endless.bundle", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](std::size_t, httplib::DataSink& sink) {
                                                  const std::string piece(64 * 1024, 'e');
                                                  if (!sink.write(piece.data(), piece.size())) return false;
                                                  // Counted only after the write succeeded. When the
                                                  // client closes the connection the write fails, and
                                                  // returning false ends the answer.
                                                  sent += piece.size();
                                                  return true;
                                              });
    });
    const int port = endless.bind_to_any_port("127.0.0.1");
    std::jthread serving([&] { endless.listen_after_bind(); });
    while (!endless.is_running()) std::this_thread::yield();

    data_.Write("server/assets/android/exact.bundle", Content(1, 5000));
    data_.Write("server/assets/android/long.bundle", Content(2, 5000));
    // One with no length announced and one announced as it is, each past what the store keeps of a file.
    const std::optional<std::size_t> kept = Client::File::LargestFile();
    ASSERT_TRUE(kept);
    ASSERT_LT(*kept, static_cast<std::size_t>(DownloadContext::kLargestDownload));
    constexpr std::int64_t kHuge = std::int64_t{300} << 20;
    for (const char* huge : {"huge.bundle", "announced.bundle"}) {
        data_.Write(std::string("server/assets/android/") + huge, "");
        // Extending an empty file gives it its 314572800 bytes without the test having to write
        // them.
        std::filesystem::resize_file(data_.path() + "/server/assets/android/" + huge, kHuge);
    }
    constexpr std::int64_t kAnnounced = 1 << 20;
    const auto announced = [](std::string name, std::int64_t length) {
        auto package = Package(std::move(name), 1, 7);
        package->length = length;
        return package;
    };
    // The bound is the smaller of the announced length and what the store keeps. 5000 bytes
    // announced as 5000 pass, 5000 announced as 4999 are one too many, and both 300 MiB files meet
    // the store's limit whether announced or not. A name that is a full address is fetched from
    // that address.
    const auto task = Finish(MultiFileDownload::Create(std::vector<PackageInfo::Ptr>{
        announced("exact.bundle", 5000), announced("long.bundle", 4999),
        announced("http://127.0.0.1:" + std::to_string(port) + "/endless.bundle", kAnnounced),
        Package("huge.bundle", 1, 7), announced("announced.bundle", kHuge)}));
    // Ends listen_after_bind, so that the join in the jthread's destructor can return.
    endless.stop();
    ASSERT_EQ(task->result().size(), 1u);
    EXPECT_EQ(task->result()[0]->name, "exact.bundle");
    for (const auto& context : task->download_completion) {
        if (context->name == "exact.bundle") continue;
        EXPECT_EQ(context->state, DownloadState::Failure) << context->name;
        EXPECT_EQ(context->retryCount, DownloadContext::MAX_RETRY_COUNT) << context->name;
        EXPECT_FALSE(Client::File::Exists(context->name)) << context->name;
    }
    // Every attempt logs its refusal, so the number of lines is the number of attempts. The
    // store's limit is counted for two files, hence twice as many.
    EXPECT_EQ(LogCount("the answer is larger than 4999 bytes"), DownloadContext::MAX_RETRY_COUNT);
    EXPECT_EQ(LogCount("the answer is larger than " + std::to_string(kAnnounced) + " bytes"),
              DownloadContext::MAX_RETRY_COUNT);
    EXPECT_EQ(LogCount("the answer is larger than " + std::to_string(*kept) + " bytes"),
              2 * DownloadContext::MAX_RETRY_COUNT);
    // What the sockets' buffers hold past the bound, for each attempt, and no more.
    EXPECT_LT(sent, DownloadContext::MAX_RETRY_COUNT * (kAnnounced + (std::int64_t{16} << 20)));
}

TEST_F(DownloadsTest, AStalledOrShortAnswerIsRetriedUntilItComesWhole) {
    httplib::Server flaky;
    std::atomic<int> attempts = 0;
    flaky.Get("/f.bundle", [&](const httplib::Request&, httplib::Response& response) {
        // Twice it promises more bytes than it sends, then it answers properly.
        if (++attempts < 3) {
            response.set_header("Content-Length", "100");
            // Five of the hundred promised bytes are sent, then false breaks off the answer. The
            // client can tell that it is short only by the promised length.
            response.set_content_provider(100, "application/octet-stream",
                                          [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              sink.write("short", 5);
                                              return false;
                                          });
            return;
        }
        response.set_content("whole", "application/octet-stream");
    });
    const int port = flaky.bind_to_any_port("127.0.0.1");
    std::jthread serving([&] { flaky.listen_after_bind(); });
    while (!flaky.is_running()) std::this_thread::yield();

    // The context is used without a list, and its name is a full address. The store files it under
    // the last part of the path, "f.bundle".
    DownloadContext context("http://127.0.0.1:" + std::to_string(port) + "/f.bundle", 3, 4);
    FrameHub::OnStartCoroutine(context.Start());
    // Giving up also ends the wait, so a failure shows in the checks below and not as a timeout.
    ASSERT_TRUE(
        PumpUntil([&] { return context.state == DownloadState::Completed || context.retryCount >= 5; }));
    flaky.stop();
    EXPECT_EQ(context.state, DownloadState::Completed);
    // retryCount counts attempts, the successful one included: two short answers and a whole one
    // make 3.
    EXPECT_EQ(context.retryCount, 3);
    const auto stored = Client::File::ReadData("f.bundle", 3, 4);
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "whole");
}

}  // namespace
}  // namespace Tavrin::Web
