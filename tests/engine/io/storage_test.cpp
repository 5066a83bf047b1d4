#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/device.h"
#include "engine/io/digest.h"
#include "engine/io/files.h"
#include "engine/io/io_error.h"
#include "engine/io/zip_archive.h"
#include "tests/support/temp_folder.h"

namespace engine::io {
namespace {

namespace fs = std::filesystem;

/// A forked child that outlives this is stopped by its alarm, so that the test fails where it would hang.
constexpr unsigned kChildSeconds = 60;

class StorageTest : public testing::Test {
protected:
    std::string In(const std::string& name) const { return fs::path(folder_.path()) / name; }

    test::TempFolder folder_;
};

TEST_F(StorageTest, SettingsOutliveTheDevice) {
    {
        Device device({.data_dir = In("new/data")});
        Settings& settings = Device::Current().settings();
        settings.SetString("name", "雪\n\"");
        settings.SetString("broken", "\xff");
        settings.SetFloat("volume", 0.01f);
        settings.SetString("count", "12x");
        settings.SetInt("gone", 1);
        settings.Remove("gone");
    }
    EXPECT_THROW(Device::Current(), std::logic_error);

    Device device({.data_dir = In("new/data")});
    EXPECT_EQ(device.settings().GetString("name"), "雪\n\"");
    EXPECT_EQ(device.settings().GetFloat("volume"), 0.01f);
    EXPECT_EQ(device.settings().GetInt("count", 7), 7);
    EXPECT_FALSE(device.settings().Has("gone"));
}

// Each damaged file is kept, the latest beside the settings: a second damage replaced the first one set
// aside. A file far larger than the game ever writes is damaged too, however well it parses, since reading
// it could take all the memory there is.
TEST_F(StorageTest, DamagedSettingsAreSetAside) {
    const std::vector<std::string> damages = {"", R"({"a": "1")", R"({"a": {}})", "7",
                                              R"({"a": "1", "b": ")" + std::string(17 << 20, 'x') + R"("})"};
    for (const std::string& damaged : damages) {
        WriteFile(In("settings"), damaged);
        Settings settings(In("settings"));
        EXPECT_FALSE(settings.Has("a"));
        settings.SetInt("b", 2);
        EXPECT_TRUE(settings.Save());
        EXPECT_EQ(ReadFile(In("settings.damaged")), damaged);
    }
    for (std::size_t earlier = 1; earlier < damages.size(); ++earlier)
        EXPECT_EQ(ReadFile(In("settings.damaged." + std::to_string(earlier))), damages[earlier - 1]);
}

// A bounded read is for files of the disk: a pipe held the reader until something wrote to it, and a device
// was read up to the bound before it was refused.
TEST_F(StorageTest, ABoundedReadRefusesWhatIsNoRegularFileBeforeReadingIt) {
    ASSERT_EQ(mkfifo(In("pipe").c_str(), 0600), 0);
    fs::create_directory(In("folder"));
    fs::create_symlink(In("pipe"), In("link to the pipe"));
    WriteFile(In("file"), "snow");
    fs::create_symlink(In("file"), In("link to the file"));

    // Should the reader wait on the pipe after all, a writer that comes and goes lets it see the end, so that
    // the test fails where it would otherwise hang.
    std::atomic<bool> done = false;
    std::thread writer([&] {
        while (!done) {
            const int pipe = ::open(In("pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (pipe >= 0) ::close(pipe);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (const std::string& path :
         {In("pipe"), In("link to the pipe"), std::string("/dev/zero"), In("folder")}) {
        EXPECT_THAT([&] { ReadFile(path, 1 << 20); },
                    testing::ThrowsMessage<IoError>(testing::HasSubstr("it is not a regular file")))
            << path;
    }
    done = true;
    writer.join();
    EXPECT_EQ(ReadFile(In("link to the file"), 4), "snow");
    EXPECT_THROW(ReadFile(In("file"), 3), IoError);
}

TEST_F(StorageTest, AFailedSaveKeepsTheChanges) {
    Settings settings(In("blocked/settings"));
    settings.SetInt("a", 1);
    WriteFile(In("blocked"), "a file where the folder should be");
    EXPECT_FALSE(settings.Save());
    fs::remove(In("blocked"));
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(Settings(In("blocked/settings")).GetInt("a"), 1);
}

// Writes of one file that run at once each replace it whole: none fails for the other, and the file holds
// one of them.
TEST_F(StorageTest, WritesOfOneFileAtOnceEachReplaceItWhole) {
    constexpr int kWrites = 200;
    const std::string path = In("file");
    const auto write = [&path](char byte, std::size_t size) {
        for (int round = 0; round < kWrites; ++round)
            EXPECT_NO_THROW(WriteFile(path, std::string(size, byte)));
    };
    std::thread other(write, 'a', 100'000);
    write('b', 10);
    other.join();
    EXPECT_THAT(ReadFile(path), testing::AnyOf(std::string(100'000, 'a'), std::string(10, 'b')));
}

// A write that dies part way leaves its temporary file beside the file; nothing read it again, so a folder
// whose program crashed often filled up with them. Here an earlier run of the program is killed in a write
// for growing a file past a size limit.
TEST_F(StorageTest, WhatACrashedWriteLeftGoesAtTheNextRunsFirstWriteThere) {
    const std::string path = In("settings");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(kChildSeconds);
        WriteFile(path, "old");
        const rlimit none{0, 0};
        const rlimit small{1024, 1024};
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &small);
        WriteFile(path, std::string(64 * 1024, 'x'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const auto names = [this] {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            found.insert(entry.path().filename());
        return found;
    };
    ASSERT_EQ(names().size(), 2) << "the crash left its temporary file";
    EXPECT_EQ(ReadFile(path), "old");

    // The same left by a write of another file, and from before each write had a temporary file of its own;
    // and names that are no write's.
    for (const char* left : {"settings.4242.tmp", "other.1.2.tmp"}) folder_.Write(left, "left");
    const std::set<std::string> kept = {"settings.tmp", "settings.1.x.tmp", "settings.notes", ".tmp"};
    for (const std::string& name : kept) folder_.Write(name, "mine");
    WriteFile(path, "new");
    std::set<std::string> expected = kept;
    expected.insert("settings");
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(ReadFile(path), "new");
}

// A write under way in another program is not what a crash left: here that program is held still in the
// middle of its write while this one writes beside it for the first time.
TEST_F(StorageTest, AWriteUnderWayElsewhereIsLeftAlone) {
    const std::string path = In("shared/big");
    const std::string bytes(64 << 20, 'a');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(kChildSeconds);
        try {
            WriteFile(path, bytes);
        } catch (const IoError&) {
            _exit(1);
        }
        _exit(0);
    }
    const auto under_way = [this] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(In("shared"), error)) {
            if (entry.path().filename().string().ends_with(".tmp")) return true;
        }
        return false;
    };
    const auto since = std::chrono::steady_clock::now();
    while (!under_way() && std::chrono::steady_clock::now() - since < std::chrono::seconds(kChildSeconds))
        std::this_thread::yield();
    kill(child, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    EXPECT_TRUE(under_way()) << "the other write ended before it was held still";
    WriteFile(In("shared/small"), "b");
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other write failed";
    EXPECT_EQ(ReadFile(path).size(), bytes.size());
}

// Two copies of the program on one data folder would each write the settings and the launcher's file store
// from what they read at their start, dropping what the other wrote meanwhile.
TEST_F(StorageTest, ADataFolderServesOneCopyOfTheProgramAtATime) {
    std::optional<Device> first(std::in_place, DeviceOptions{.data_dir = In("data")});
    EXPECT_THAT(
        [this] { Device second({.data_dir = In("data")}); },
        testing::ThrowsMessage<IoError>(testing::HasSubstr("is in use by another copy of the program")));
    EXPECT_EQ(&Device::Current(), &*first);
    first.reset();
    EXPECT_NO_THROW(Device({.data_dir = In("data")}));
}

TEST_F(StorageTest, WithoutAKeyringSecretsStayInMemory) {
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + In("no-bus")).c_str(), 1);
    const DeviceOptions options{.data_dir = In(""), .use_keyring = true};
    {
        Device device(options);
        device.credentials().Set("password", "snow");
        EXPECT_EQ(device.credentials().Get("password"), "snow");
    }
    EXPECT_TRUE(fs::is_empty(In("")));
    EXPECT_EQ(Device(options).credentials().Get("password"), "");
}

TEST_F(StorageTest, ArchivesUnpackInsideTheirFolderOnly) {
    WriteFile(In("source"), std::string(100'000, 'z'));
    ZipWriter writer(In("a.zip"));
    for (const std::string& name :
         {std::string("a\\b..txt"), std::string("../up"), std::string("a\\..\\..\\up"), In("up")}) {
        writer.AddFile(name, In("source"));
    }
    writer.Finish();

    const ZipReader reader(In("a.zip"));
    ASSERT_EQ(reader.entry_count(), 4u);
    reader.Extract(0, In("out"));
    EXPECT_EQ(ReadFile(In("out/a/b..txt")), ReadFile(In("source")));
    for (const int index : {1, 2, 3, 4}) EXPECT_THROW(reader.Extract(index, In("out")), IoError) << index;
    EXPECT_FALSE(fs::exists(In("up")));

    EXPECT_THROW(ZipReader(In("source")), IoError);
    ZipWriter(In("empty.zip")).Finish();
    EXPECT_EQ(ZipReader(In("empty.zip")).entry_count(), 0u);
}

TEST_F(StorageTest, AFileReadInBlocksIsPackedWholeAndAMissingOneIsRefused) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i * 7 % 251));
    WriteFile(In("blocks"), bytes);
    WriteFile(In("nothing"), "");
    ZipWriter writer(In("b.zip"));
    for (const std::size_t block : {1, 7, 1000, 4096})
        writer.AddFile(std::to_string(block), In("blocks"), {}, block);
    writer.AddFile("empty", In("nothing"), {}, 7);
    EXPECT_THROW(writer.AddFile("absent", In("absent"), {}, 7), IoError);
    writer.Finish();

    const ZipReader reader(In("b.zip"));
    ASSERT_EQ(reader.entry_count(), 5u);
    for (std::size_t index = 0; index < 4; ++index) EXPECT_EQ(reader.Read(index, 2000), bytes) << index;
    EXPECT_EQ(reader.Read(4, 2000), "");
}

// The library unpacks all that an entry's compressed data holds, so a record of a small size is no bound: a
// package of a few kilobytes whose entries said one byte each unpacked to gigabytes.
TEST_F(StorageTest, AnEntryThatUnpacksToAnotherSizeThanItsRecordIsRefused) {
    constexpr std::uint32_t kSize = 100'000;
    WriteFile(In("source"), std::string(kSize, 'z'));
    ZipWriter writer(In("c.zip"));
    writer.AddFile("c", In("source"));
    writer.Finish();
    const std::string sound = ReadFile(In("c.zip"));
    // The unpacked size, in the entry's local header and in the central directory.
    const auto recording = [&](std::uint32_t size) {
        std::string archive = sound;
        for (const auto& [signature, offset] : {std::pair{"PK\3\4", 22}, std::pair{"PK\1\2", 24}}) {
            const std::size_t at = archive.find(signature);
            for (int i = 0; i < 4; ++i) archive[at + offset + i] = static_cast<char>(size >> (8 * i));
        }
        return std::make_shared<const std::string>(std::move(archive));
    };
    EXPECT_EQ(ZipReader("sound", recording(kSize)).Read(0, kSize).size(), kSize);
    for (const std::uint32_t recorded : {1u, kSize - 1, kSize + 1}) {
        const ZipReader reader("recorded " + std::to_string(recorded), recording(recorded));
        EXPECT_THAT([&] { reader.Read(0, kSize + 1); },
                    testing::ThrowsMessage<IoError>(testing::HasSubstr("does not unpack to the size")))
            << recorded;
        EXPECT_THROW(reader.Extract(0, In("out")), IoError) << recorded;
        EXPECT_FALSE(fs::exists(In("out/c"))) << recorded;
    }
}

TEST(Digest, MatchesThePublishedVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(std::string_view("\0\xff", 2)), 0x6CDBFD72u);
}

TEST(Digest, ABytesTwoDigitsReadBackAndNothingElseIsTakenForThem) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string hex = ToHex(std::vector{static_cast<unsigned char>(byte)});
        EXPECT_EQ(ByteFromHex(hex), byte) << hex;
    }
    EXPECT_EQ(ByteFromHex("aB"), 0xab);
    // What a lenient number parse reads as a digit or skips: a sign, a blank, a prefix, a stray letter.
    for (const char* junk : {"", "1", "123", "1g", "g1", "+1", "-1", " 1", "1 ", "0x"})
        EXPECT_EQ(ByteFromHex(junk), std::nullopt) << '"' << junk << '"';
}

TEST_F(StorageTest, AFileAndAFolderAreSyncedAndWhatIsNotThereIsAClearError) {
    const std::string file = folder_.path() + "/kept";
    WriteFile(file, "bytes");
    EXPECT_NO_THROW(SyncToDisk(file));
    EXPECT_NO_THROW(SyncToDisk(folder_.path()));
    const std::string missing = folder_.path() + "/missing";
    EXPECT_THAT([&] { SyncToDisk(missing); },
                testing::ThrowsMessage<IoError>(testing::HasSubstr("cannot sync " + missing)));
}

}  // namespace
}  // namespace engine::io
