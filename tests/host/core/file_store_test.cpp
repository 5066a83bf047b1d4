#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/launch_resets.h"
#include "engine/io/device.h"
#include "engine/io/files.h"
#include "host/core/app_config.h"
#include "host/core/client_file.h"
#include "host/core/disk_refusal.h"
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
    FileStoreTest() { AppConfig::instance()->gameOptions.bucket_name = "bucket"; }

    /// The store as a later launch finds it.
    VFSManager& Reopened() {
        const auto config = AppConfig::instance();
        engine::LaunchResets::RunAll();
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

// However well it parses, an index far larger than the store ever writes is damaged: reading it could take
// all the memory there is. Each damaged index is kept, and a write after it leaves the containers it named
// alone.
TEST_F(FileStoreTest, AnIndexThatIsNoJsonArrayOrTooLargeIsSetAsideAndTheStoreStartsEmpty) {
    VFSManager::instance().WriterData("a", Pattern(10, 1));
    const std::string container = AppConfig::GetLocalFilePath(*Containers().begin());
    const std::string held = engine::io::ReadFile(container);
    const std::string index = AppConfig::GetLocalFilePath("vfs.ini");
    const std::string padded = engine::io::ReadFile(index) + std::string(17 << 20, ' ');
    const std::vector<std::string> damages = {"[{\"sort\":0,", "not json", "{}", padded};
    for (const std::string& text : damages) {
        engine::io::WriteFile(index, text);
        EXPECT_FALSE(Reopened().Exists("a")) << text.substr(0, 20);
        EXPECT_THAT(log_.text(), HasSubstr("cannot be read, so the store starts empty"));
        EXPECT_EQ(engine::io::ReadFile(index + ".damaged"), text);
        VFSManager::instance().WriterData("b", Pattern(10, 2));
        EXPECT_EQ(Reopened().ReadData("b"), Pattern(10, 2));
        EXPECT_EQ(engine::io::ReadFile(container), held);
    }
    for (std::size_t earlier = 1; earlier < damages.size(); ++earlier)
        EXPECT_EQ(engine::io::ReadFile(index + ".damaged." + std::to_string(earlier)), damages[earlier - 1]);
}

TEST_F(FileStoreTest, AnIndexWrittenEarlierReadsTheSame) {
    // Two files in a container of 4-byte slots, the second over two of them, with one slot free.
    AppConfig::instance()->vfsOptions.VFSSingleFileSize = 4;
    AppConfig::instance()->vfsOptions.VFSFileCount = 4;
    const std::string container = "202601021545300001.vfs";
    std::ofstream(AppConfig::GetLocalFilePath(container), std::ios::binary) << "abc-efghij";
    std::ofstream(AppConfig::GetLocalFilePath("vfs.ini")) << fmt::format(
        R"([{{"sort":0,"name":"one","offset":0,"lenght":3,"vfsName":"{0}","version":0,"crc":0}},)"
        R"({{"sort":0,"name":"two","offset":4,"lenght":4,"vfsName":"{0}","version":0,"crc":0}},)"
        R"({{"sort":1,"name":"two","offset":8,"lenght":2,"vfsName":"{0}","version":0,"crc":0}},)"
        R"({{"sort":0,"name":"","offset":12,"lenght":0,"vfsName":"{0}","version":0,"crc":0}}])",
        container);
    VFSManager& store = VFSManager::instance();
    EXPECT_EQ(store.ReadData("one"), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(store.ReadData("two"), (Bytes{'e', 'f', 'g', 'h', 'i', 'j'}));
    EXPECT_THAT(log_.text(), testing::Not(HasSubstr("index")));
}

constexpr int kSmallSlot = 64;

/// A store of small slots: "a" over slots 0 to 2, "b" in slot 3 and "c" in slot 4 of one container.
class DamagedStoreTest : public FileStoreTest {
protected:
    DamagedStoreTest() {
        AppConfig::instance()->vfsOptions.VFSSingleFileSize = kSmallSlot;
        AppConfig::instance()->vfsOptions.VFSFileCount = 8;
        for (const auto& [name, bytes] : files_) VFSManager::instance().WriterData(name, bytes);
        index_ = nlohmann::ordered_json::parse(std::ifstream(IndexPath()));
    }

    static std::string IndexPath() { return AppConfig::GetLocalFilePath("vfs.ini"); }
    std::string ContainerPath() const { return AppConfig::GetLocalFilePath(index_[0]["vfsName"]); }

    /// The index's record of a file's chunk, for a case to change.
    nlohmann::ordered_json& Record(const std::string& name, int sort) {
        for (auto& record : index_) {
            if (record["name"] == name && record["sort"] == sort) return record;
        }
        throw std::logic_error("no such record");
    }

    /// Each named file reads back as written, and each other is refused with `problem`, and exists no more.
    void ExpectOnly(const std::set<std::string>& kept, const std::string& problem) {
        VFSManager& store = VFSManager::instance();
        for (const auto& [name, bytes] : files_) {
            if (kept.contains(name)) {
                EXPECT_EQ(store.ReadData(name), bytes) << name;
                continue;
            }
            const auto read = [&store, &name = name] { store.ReadData(name); };
            EXPECT_THAT(read, testing::ThrowsMessage<std::runtime_error>(
                                  testing::AllOf(HasSubstr(name + ":"), HasSubstr(problem))))
                << name;
            EXPECT_FALSE(store.Exists(name)) << name << ", so that it is fetched again";
        }
    }

    const std::map<std::string, Bytes> files_{
        {"a", Pattern(150, 1)}, {"b", Pattern(kSmallSlot, 2)}, {"c", Pattern(10, 3)}};
    nlohmann::ordered_json index_;
};

TEST_F(DamagedStoreTest, ADamagedIndexRefusesTheFilesItDamagesAndNoOther) {
    const std::string original = index_.dump();
    const std::string huge = "1" + std::string(134, '0');
    struct Case {
        const char* damage;
        std::function<void()> change;
        std::set<std::string> kept;
        const char* problem;
    };
    const Case cases[] = {
        {"one chunk's record repeated over its slot",
         [this] {
             for (int i = 0; i < 200; ++i) {
                 index_.push_back(Record("a", 0));
                 index_.back()["sort"] = 3 + i;
             }
         },
         {"b", "c"},
         "claim the slot at 0"},
        {"a chunk that runs on into the next file's slot",
         [this] { Record("a", 2)["lenght"] = 86; },
         {"b", "c"},
         "more than a slot"},
        {"every chunk claiming the largest length",
         [this] {
             for (int sort = 0; sort < 3; ++sort) Record("a", sort)["lenght"] = INT32_MAX;
         },
         {"b", "c"},
         "more than a slot"},
        {"a chunk between slots",
         [this] { Record("a", 2)["offset"] = 129; },
         {"b", "c"},
         "between slots, at 129"},
        {"a chunk in another file's slot",
         [this] { Record("a", 2)["offset"] = 192; },
         {"c"},
         "claim the slot at 192"},
        {"a chunk missing", [this] { Record("a", 1)["sort"] = 7; }, {"b", "c"}, "no chunk 1"},
        {"a short chunk before the last",
         [this] { Record("a", 0)["lenght"] = 10; },
         {"b", "c"},
         "short of a slot"},
        {"a chunk of no bytes", [this] { Record("a", 1)["lenght"] = 0; }, {"b", "c"}, "no bytes"},
        {"an offset of 135 digits",
         [this] { Record("a", 1)["offset"] = "HUGE"; },
         {"b", "c"},
         "cannot be read"},
        {"a length that is text", [this] { Record("a", 1)["lenght"] = "64"; }, {"b", "c"}, "cannot be read"},
        {"a negative offset", [this] { Record("a", 0)["offset"] = -64; }, {"b", "c"}, "cannot be read"},
        {"a length of a fraction", [this] { Record("a", 2)["lenght"] = 22.5; }, {"b", "c"}, "cannot be read"},
    };
    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.damage);
        index_ = nlohmann::ordered_json::parse(original);
        test_case.change();
        std::string text = index_.dump();
        if (const auto at = text.find("\"HUGE\""); at != std::string::npos) text.replace(at, 6, huge);
        std::ofstream(IndexPath(), std::ios::trunc) << text;
        Reopened();
        ExpectOnly(test_case.kept, test_case.problem);
        EXPECT_THAT(log_.text(), HasSubstr(test_case.problem));
    }

    // The store goes on: a refused file is written anew where its slots were freed.
    VFSManager::instance().WriterData("a", files_.at("a"));
    EXPECT_EQ(Reopened().ReadData("a"), files_.at("a"));
}

class TruncatedContainerTest : public DamagedStoreTest, public testing::WithParamInterface<bool> {};

TEST_P(TruncatedContainerTest, RefusesTheFilesItCutsEvenOnceAnotherIsWrittenPastThem) {
    std::filesystem::resize_file(ContainerPath(), 100);
    if (GetParam()) Reopened();
    VFSManager::instance().WriterData("d", Pattern(20, 4));
    ExpectOnly({}, "ends before");
    EXPECT_EQ(VFSManager::instance().ReadData("d"), Pattern(20, 4));
    EXPECT_FALSE(Reopened().Exists("a"));
    EXPECT_EQ(VFSManager::instance().ReadData("d"), Pattern(20, 4));
}

// A launch killed after a write's chunks reach the container and before the index that names them leaves the
// index before it, which still named the cut files' slots: the chunks could fill them out to the container's
// new end, and a cut file then read back whole with the zeros or the other file's bytes that now lay there.
TEST_P(TruncatedContainerTest, AWriteKilledBeforeItsIndexMakesNoCutFileWhole) {
    std::filesystem::resize_file(ContainerPath(), 100);
    if (GetParam()) Reopened();
    int syncs = 0;
    const struct Disk {
        ~Disk() { DiskRefusal = nullptr; }
    } disk;
    // The launch dies where the new index would be begun, after the chunks are on the disk.
    DiskRefusal = [&](DiskAccess access) {
        if (access == DiskAccess::Sync) ++syncs;
        return access == DiskAccess::Open && syncs > 0 ? EIO : 0;
    };
    // Found at the start, the cut files' slots are free and the write takes the first of them; found while
    // running, they are in use and it takes a slot past them.
    EXPECT_THROW(VFSManager::instance().WriterData("d", Pattern(GetParam() ? 200 : 20, 4)),
                 std::system_error);
    EXPECT_GT(std::filesystem::file_size(ContainerPath()), 150U)
        << "the chunks reach past the first file's end";
    DiskRefusal = nullptr;
    VFSManager& store = Reopened();
    for (const auto& [name, bytes] : files_) {
        EXPECT_FALSE(store.Exists(name)) << name;
        EXPECT_THROW(store.ReadData(name), std::runtime_error) << name;
    }
    EXPECT_FALSE(store.Exists("d"));
}

INSTANTIATE_TEST_SUITE_P(WhileRunningOrFoundAtTheStart, TruncatedContainerTest, testing::Bool());

// A power cut loses what the system still caches: the container's chunks must be on the disk before an index
// that names them is, and that index before it replaces the old one.
TEST_F(FileStoreTest, AWriteReachesTheDiskBeforeTheIndexThatNamesItAndTheIndexBeforeItsRename) {
    VFSManager& store = VFSManager::instance();
    store.WriterData("a", Pattern(10, 1));
    const std::string index = AppConfig::GetLocalFilePath("vfs.ini");
    const auto on_disk = [&] {
        std::ifstream in(index);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = on_disk();
    std::vector<bool> renamed_at_sync;
    int refused_sync = 0;
    const struct Disk {
        ~Disk() { DiskRefusal = nullptr; }
    } disk;
    DiskRefusal = [&](DiskAccess access) {
        if (access != DiskAccess::Sync) return 0;
        renamed_at_sync.push_back(on_disk() != before);
        return static_cast<int>(renamed_at_sync.size()) == refused_sync ? EIO : 0;
    };
    store.WriterData("a", Pattern(20, 2));
    EXPECT_EQ(renamed_at_sync, (std::vector<bool>{false, false, true}))
        << "the container, the new index beside the old, then the folder that the rename changed";

    // A sync that fails, as on a failing disk, fails the write, and the file read is the one before it.
    refused_sync = 1;
    renamed_at_sync.clear();
    EXPECT_THAT([&] { store.WriterData("a", Pattern(30, 3)); },
                testing::ThrowsMessage<std::system_error>(HasSubstr("cannot sync")));
    EXPECT_EQ(store.ReadData("a"), Pattern(20, 2));
    EXPECT_EQ(Reopened().ReadData("a"), Pattern(20, 2));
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
    // A name that cannot be read whole is an error, never an empty file.
    std::filesystem::create_directories(AppConfig::GetLocalFilePath("folder"));
    EXPECT_THROW(store.ReadData("folder"), std::runtime_error);
    EXPECT_THROW(store.ReadData("missing"), std::runtime_error);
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
