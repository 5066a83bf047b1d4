#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "engine/io/device.h"
#include "host/core/app_config.h"
#include "host/core/client_file.h"
#include "host/core/vfs_manager.h"
#include "tests/host/support/host_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin::Files {
namespace {

using testing::HasSubstr;

constexpr std::size_t kSlot = 2097152;

Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    std::minstd_rand random(seed);
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
    return bytes;
}

class FileStoreTest : public test::HostTest {
protected:
    FileStoreTest() {
        AppConfig::_instance = nullptr;
        AppConfig::instance()->gameOptions.bucket_name = "bucket";
    }
    ~FileStoreTest() override { AppConfig::_instance = nullptr; }

    /// The store as a later launch finds it.
    VFSManager& Reopened() {
        const auto config = AppConfig::instance();
        ResetSingletons();
        AppConfig::_instance = config;
        return VFSManager::instance();
    }

    std::set<std::string> Containers() const {
        std::set<std::string> names;
        for (const VFSOptions& slot : VFSManager::instance().optionsList()) names.insert(slot.vfsName);
        return names;
    }

    test::TempFolder data_;
    engine::io::Device device_{{.data_dir = data_.path()}};
};

TEST_F(FileStoreTest, AFileSpreadsOverSlotsAndReadsBackAfterARestart) {
    const Bytes bytes = Pattern(5000000, 1);
    Client::File::WriterData("Packages/Hall.Data", bytes);

    std::vector<std::pair<int, int>> chunks;
    for (const VFSOptions& slot : VFSManager::instance().optionsList()) {
        if (slot.name == "packages/hall.data") chunks.emplace_back(slot.sort, slot.lenght);
    }
    EXPECT_EQ(chunks, (std::vector<std::pair<int, int>>{{0, 2097152}, {1, 2097152}, {2, 805696}}));
    EXPECT_TRUE(Client::File::Exists("packages/hall.data", 7, 99));
    EXPECT_FALSE(Client::File::Exists("packages/other.data"));

    EXPECT_EQ(Reopened().ReadData("packages/hall.data"), bytes);
    EXPECT_EQ(Client::File::ReadData("PACKAGES/HALL.DATA"), bytes);
    EXPECT_THAT([] { Client::File::ReadData("missing"); },
                testing::ThrowsMessage<std::runtime_error>("missing"));
}

TEST_F(FileStoreTest, ARewriteLandsInFreeSlotsAndFreesTheOldOnes) {
    VFSManager& store = VFSManager::instance();
    store.WriterData("a", Pattern(3 * kSlot, 1));
    store.WriterData("a", Pattern(kSlot + 1, 2));
    const auto& slots = store.optionsList();
    ASSERT_EQ(slots.size(), 20u);
    EXPECT_EQ(slots[0].lenght, 0);
    EXPECT_EQ(slots[3].name, "a");
    EXPECT_EQ(slots[4].lenght, 1);
    EXPECT_EQ(store.ReadData("a"), Pattern(kSlot + 1, 2));

    store.WriterData("a", {});
    EXPECT_FALSE(store.Exists("a"));
    EXPECT_FALSE(Reopened().Exists("a"));
}

TEST_F(FileStoreTest, AFullContainerGivesWayToANewOne) {
    VFSManager& store = VFSManager::instance();
    for (int i = 0; i < 21; ++i)
        store.WriterData("small" + std::to_string(i), {static_cast<unsigned char>(i)});
    EXPECT_EQ(Containers().size(), 2u);
    EXPECT_EQ(store.optionsList().size(), 40u);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(Reopened().ReadData("small" + std::to_string(i)), Bytes{static_cast<unsigned char>(i)});
}

TEST_F(FileStoreTest, AFileLargerThanAContainerIsRefusedAndTheOldOneKept) {
    VFSManager& store = VFSManager::instance();
    store.WriterData("big", Pattern(100, 1));
    EXPECT_THAT([&] { store.WriterData("big", Pattern(20 * kSlot + 1, 2)); },
                testing::ThrowsMessage<std::runtime_error>("vfs error False False True"));
    EXPECT_EQ(store.ReadData("big"), Pattern(100, 1));
    EXPECT_EQ(Reopened().ReadData("big"), Pattern(100, 1));
}

TEST_F(FileStoreTest, AnIdleContainerClosesAndIsReopenedNotReplaced) {
    VFSManager& store = VFSManager::instance();
    store.WriterData("a", {1});
    EXPECT_EQ(store.vfsList().size(), 1u);
    Step(1, 61);
    EXPECT_TRUE(store.vfsList().empty());
    store.WriterData("b", {2});
    EXPECT_EQ(Containers().size(), 1u);
    EXPECT_EQ(store.ReadData("a"), Bytes{1});
}

TEST_F(FileStoreTest, ABadIndexIsLoggedAndTheStoreStartsEmpty) {
    VFSManager::instance().WriterData("a", Pattern(10, 1));
    const std::string index = AppConfig::GetLocalFilePath("vfs.ini");
    for (const char* text :
         {"[{\"sort\":0,", "not json",
          R"([{"sort":0,"name":"a","offset":-5,"lenght":3,"vfsName":"x","version":0,"crc":0}])"}) {
        std::ofstream(index, std::ios::trunc) << text;
        EXPECT_FALSE(Reopened().Exists("a")) << text;
        EXPECT_THAT(log_.text(), HasSubstr("cannot be read, so the store starts empty"));
    }
}

TEST_F(FileStoreTest, ASlotPastTheContainersEndFailsTheReadClearly) {
    VFSManager::instance().WriterData("a", Pattern(10, 1));
    const std::string container = AppConfig::GetLocalFilePath(*Containers().begin());
    std::filesystem::resize_file(container, 4);
    EXPECT_THAT([this] { Reopened().ReadData("a"); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("ends before")));
}

TEST_F(FileStoreTest, AnIndexClaimingMoreThanTheContainerHoldsFailsTheReadBeforeAnyBufferIsMade) {
    VFSManager::instance().WriterData("a", Pattern(10, 1));
    const std::string index = AppConfig::GetLocalFilePath("vfs.ini");
    nlohmann::json slots = nlohmann::json::parse(std::ifstream(index));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i]["name"] = "a";
        slots[i]["sort"] = i;
        slots[i]["lenght"] = std::numeric_limits<std::int32_t>::max();
    }
    std::ofstream(index, std::ios::trunc) << slots.dump();
    EXPECT_THAT([this] { Reopened().ReadData("a"); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("ends before")));
}

TEST_F(FileStoreTest, AsynchronousWritesOfOneNameQueueAndReadsAreShared) {
    const auto first = Client::File::WriteDataAsync("n", {1});
    const auto second = Client::File::WriteDataAsync("n", {2});
    EXPECT_EQ(first, second);
    Step(5);
    EXPECT_EQ(VFSManager::instance().ReadData("n"), Bytes{2});
    Step(10);
    const auto read = Client::File::ReadDataAsync("n");
    EXPECT_EQ(read, Client::File::ReadDataAsync("n"));
    Step(3);
    ASSERT_TRUE(read->CheckCompleted());
    EXPECT_EQ(read->result(), Bytes{2});
    EXPECT_FALSE(read->exception());

    Step(10);
    const auto missing = Client::File::ReadDataAsync("absent");
    Step(3);
    EXPECT_TRUE(missing->CheckCompleted());
    EXPECT_TRUE(missing->exception());
}

TEST_F(FileStoreTest, WithoutContainersEachNameIsOnePlainFile) {
    AppConfig::instance()->vfsOptions.isUseVFS = false;
    VFSManager& store = VFSManager::instance();
    store.WriterData("plain", {7, 8});
    EXPECT_TRUE(std::filesystem::exists(AppConfig::GetLocalFilePath("plain")));
    store.Delete("plain");
    EXPECT_EQ(store.ReadData("plain"), (Bytes{7, 8}));
    EXPECT_FALSE(std::filesystem::exists(AppConfig::GetLocalFilePath("vfs.ini")));
}

// A write killed at any point leaves either the whole old file or the whole new one, and an index that
// parses.
TEST_F(FileStoreTest, AWriteKilledAnywhereLeavesTheOldFileOrTheNew) {
    const Bytes versions[] = {Pattern(3 * kSlot + 12345, 1), Pattern(2 * kSlot + 777, 2)};
    VFSManager::instance().WriterData("package", versions[0]);
    std::minstd_rand random(42);
    for (int round = 0; round < 100; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) VFSManager::instance().WriterData("package", versions[i % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const Bytes read = Reopened().ReadData("package");
        ASSERT_TRUE(read == versions[0] || read == versions[1]) << "round " << round << ": " << read.size();
    }
    EXPECT_THAT(log_.text(), testing::Not(HasSubstr("cannot be read")));
}

}  // namespace
}  // namespace Tavrin::Files
