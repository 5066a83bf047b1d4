#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>

#include <httplib.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "host/boot/bundle_refrence.h"
#include "host/boot/startup.h"
#include "host/core/assembly_extension.h"
#include "host/core/disk_refusal.h"
#include "host/core/vfs_manager.h"
#include "tests/host/boot/boot_world.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;

constexpr const char* kVersionFailed = " Version check failed. Please try again!";
constexpr const char* kCheckFailed =
    "Failed to check for resource updates! Please check your network and try again！";

/// The launcher's start against the local server, which publishes the packages the build made.
class StartupTest : public test::BootWorld {
protected:
    StartupTest() {
        const auto config = AppConfig::instance();
        config->addressOptions.addressDatas = {{.isOn = true, .name = "webapi", .address = server_->url()}};
        config->gameOptions.mainPackageName = "glimmock";
        config->hotfixOptions.dllName = "glimmock_logic.bytes";
        AssemblyExtension::Load({"glimmock",
                                 {{"Glimmock.Entry",
                                   [] { return std::make_shared<Instance>(); },
                                   {{"Main",
                                     [this](const Objects&) -> Value {
                                         ++entered_;
                                         return nullptr;
                                     }}},
                                   {}}}});
    }
    ~StartupTest() override {
        AssemblyExtension::Clear();
        Startup::open_url = nullptr;
    }

    /// A first scene with the start in it, run until it shows a box or enters the logic.
    void Start() {
        windows_->boxes.clear();
        engine::Object& holder = engine::Object::Create("Startup");
        holder.AddComponent<Startup>();
        startups_.push_back(holder);
        RunUntilSettled();
    }
    /// As the next start of the program finds it: what the last one stored, and nothing loaded or open.
    void Restart() {
        for (const auto& startup : startups_)
            if (startup) startup->Destroy();
        Step(10);
        Files::VFSManager::Drop();
        PackageInfo::packages.clear();
        Resource::RefrenceManager::instance().bundles.clear();
    }
    void RunUntilSettled() {
        const int before = entered_;
        ASSERT_TRUE(PumpUntil([&] { return !windows_->boxes.empty() || entered_ > before; },
                              std::chrono::seconds(30)));
        Step(5);
    }
    std::string Box() const { return windows_->boxes.empty() ? "" : windows_->boxes.back().text; }
    void Confirm() {
        const auto confirm = windows_->boxes.back().confirm;
        windows_->boxes.clear();
        confirm();
    }
    void RestartServer(localserver::Settings settings) {
        settings.data_dir = data_.path() + "/server";
        server_.reset();
        server_ = std::make_unique<localserver::Server>(std::move(settings));
        AppConfig::instance()->addressOptions.addressDatas[0].address = server_->url();
        AppConfig::instance()->hotfixOptions.AssetsUrl[0].address = server_->url() + "assets";
    }

    int entered_ = 0;
    std::vector<engine::Ref<engine::Object>> startups_;
};

TEST_F(StartupTest, AFirstStartAsksToUpdateThenEntersAndASecondAsksNothing) {
    Start();
    ASSERT_EQ(Box(), "Detected 0M resource updates. Do you want to update now?");
    const auto& prompt = windows_->boxes.back();
    EXPECT_EQ(prompt.title, "Tips");
    EXPECT_EQ(prompt.confirm_label, "Entry");
    EXPECT_FALSE(prompt.with_cancel) << "only the close button cancels";
    EXPECT_TRUE(prompt.cancel);
    Confirm();
    RunUntilSettled();
    EXPECT_EQ(entered_, 1);
    EXPECT_TRUE(windows_->boxes.empty());
    EXPECT_TRUE(Client::File::Exists("glimmock_core.bundle"));
    EXPECT_EQ(LogCount("Open Game"), 1);

    Restart();
    Start();
    EXPECT_EQ(entered_, 2);
    EXPECT_TRUE(windows_->boxes.empty());
}

TEST_F(StartupTest, TheSplashPlaysToItsEndOrUntilATapWithTheScreenKeptAwakeAndThenTheCheckStarts) {
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tapped" : "played to its end");
        engine::Screen::SetSleepTimeout(engine::Screen::kSystemSetting);
        engine::Object& splash = engine::Object::Create("splash");
        splash.AddComponent<SplashVideo>().length = 3;
        const engine::Ref<engine::Object> shown = &splash;
        windows_->boxes.clear();
        engine::Object& holder = engine::Object::Create("Startup");
        const engine::Ref<Startup> startup = &holder.AddComponent<Startup>();
        startups_.push_back(holder);
        Step(4, 0.5f);
        EXPECT_EQ(engine::Screen::sleep_timeout(), engine::Screen::kNeverSleep);
        EXPECT_FALSE(startup->isJoint) << "the check waits for the splash";
        EXPECT_TRUE(startup->player);
        if (tap) {
            engine::Input::Current().Push(
                engine::PointerEvent{0, engine::PointerEvent::Phase::kDown, {40, 40}});
            Step();
            engine::Input::Current().Push(
                engine::PointerEvent{0, engine::PointerEvent::Phase::kUp, {40, 40}});
        } else {
            Step(3, 0.5f);
        }
        EXPECT_TRUE(startup->isJoint);
        EXPECT_FALSE(startup->player);
        EXPECT_FALSE(shown) << "the splash is gone at once";
        RunUntilSettled();
        EXPECT_THAT(Box(), testing::StartsWith("Detected"));
        Restart();
    }
}

TEST_F(StartupTest, TheUpdateSizeIsAPlainDecimal) {
    for (const auto& [length, size] : {std::pair{16808674, "16.03"}, {5000000, "4.76"}, {12582912, "12"}}) {
        engine::io::WriteFile(
            data_.path() + "/server/assets/android/glimmock_files.data",
            R"([{"crc":1,"version":1,"length":)" + std::to_string(length) +
                R"(,"name":"big.bundle","module":"glimmock","files":null,"dependencies":null}])");
        Restart();
        Start();
        EXPECT_EQ(Box(), "Detected " + std::string(size) + "M resource updates. Do you want to update now?");
    }
}

TEST_F(StartupTest, ANewerApplicationIsOfferedInTheSettingsLanguage) {
    RestartServer({.platform_version = "1.0.0", .platform_download = "http://127.0.0.1:1/get"});
    std::vector<std::string> opened;
    Startup::open_url = [&](const std::string& url) { opened.push_back(url); };
    for (const auto& [language, text, label] :
         {std::tuple{1, "游戏有更新，请前往官网下载新的安装包", "确定"},
          {2,
           "There is an update to the game, please go to the official website to download the new "
           "installation package",
           "OK"},
          {-1,
           "There is an update to the game, please go to the official website to download the new "
           "installation package",
           "OK"}}) {
        device_.settings().SetInt(Startup::kLanguageKey, language);
        Start();
        ASSERT_EQ(Box(), text) << language;
        EXPECT_EQ(windows_->boxes.back().confirm_label, label);
        EXPECT_EQ(windows_->boxes.back().cancel_label, "Cancel");
        Confirm();
        EXPECT_TRUE(world_.quit_requested());
    }
    EXPECT_THAT(opened,
                ElementsAre("http://127.0.0.1:1/get", "http://127.0.0.1:1/get", "http://127.0.0.1:1/get"));
    EXPECT_EQ(entered_, 0);
}

TEST_F(StartupTest, EachFaultOnTheRoadEndsInItsBoxWhoseButtonQuits) {
    // The list that the server publishes does not parse.
    engine::io::WriteFile(data_.path() + "/server/assets/android/glimmock_files.data", "[{");
    Start();
    EXPECT_EQ(Box(), kCheckFailed);
    EXPECT_TRUE(windows_->boxes.back().cancel) << "closing it quits too";
    Confirm();
    EXPECT_TRUE(world_.quit_requested());

    // The server is down at the version check.
    server_.reset();
    Restart();
    Start();
    EXPECT_EQ(Box(), kVersionFailed);
    EXPECT_FALSE(windows_->boxes.back().with_cancel);
    ASSERT_TRUE(windows_->boxes.back().cancel) << "closing it quits too";
    EXPECT_EQ(entered_, 0);
}

TEST_F(StartupTest, AVersionReplyOfAnotherShapeFailsTheCheckOrIsPassedOver) {
    httplib::Server service;
    // The server's threads read the reply that the test changes.
    std::mutex guard;
    std::string reply;
    service.Post("/getplatformversion", [&](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(guard);
        response.set_content(reply, "application/json");
    });
    const int port = service.bind_to_any_port("127.0.0.1");
    std::jthread serving([&] { service.listen_after_bind(); });
    while (!service.is_running()) std::this_thread::yield();
    AppConfig::instance()->addressOptions.addressDatas[0].address =
        "http://127.0.0.1:" + std::to_string(port) + "/";

    const std::string kResourceCheck = "Detected";
    for (const auto& [body, box] : {
             std::pair<std::string, std::string>{"not json", kVersionFailed},
             {"[]", kVersionFailed},
             {R"({"status":"101","message":"busy"})", kVersionFailed},
             {R"({"status":"100","code":"x"})", kVersionFailed},
             {R"({"status":"1","code":-1e300})", kVersionFailed},
             {R"({"status":"100","message":{"platformid":1}})", kVersionFailed},
             {R"({"status":"100","message":"[{\"platformid\":1,\"versions\":\"\"}]"})", kResourceCheck},
             // Platforms whose fields are of another kind are no update of this one.
             {R"({"status":"100","message":[7,{"platformid":"1","versions":"9"}]})", kResourceCheck},
             {R"({"status":"100","message":[{"platformid":1,"versions":9,"Downloadaddress":3}]})",
              kResourceCheck},
         }) {
        {
            const std::lock_guard lock(guard);
            reply = body;
        }
        Restart();
        Start();
        EXPECT_THAT(Box(), testing::StartsWith(box)) << body;
    }
    service.stop();
}

TEST_F(StartupTest, DecliningTheFirstUpdateEndsInLoadingGameFailAndTheNextStartRecovers) {
    Start();
    ASSERT_THAT(Box(), testing::StartsWith("Detected"));
    const auto cancel = windows_->boxes.back().cancel;
    windows_->boxes.clear();
    cancel();
    RunUntilSettled();
    EXPECT_EQ(Box(), "Loading Game Fail");
    EXPECT_EQ(entered_, 0);
    // Closing the box, as well as its button, ends the launcher, which has nothing left to show.
    ASSERT_TRUE(windows_->boxes.back().cancel);
    windows_->boxes.back().cancel();
    EXPECT_TRUE(world_.quit_requested());

    Restart();
    Start();
    ASSERT_THAT(Box(), testing::StartsWith("Detected"));
    Confirm();
    RunUntilSettled();
    EXPECT_EQ(entered_, 1);
}

TEST_F(StartupTest, ALogicAssetThatNamesNoCompiledInLogicFailsToLoad) {
    AssemblyExtension::Clear();
    AssemblyExtension::Load({"other", {}});
    Start();
    Confirm();
    RunUntilSettled();
    EXPECT_EQ(Box(), "Loading Game Fail");
    EXPECT_THAT(log_.text(), testing::HasSubstr("names no compiled-in logic"));
}

/// A data folder that can be made full or read-only, and mended again.
class FaultyDisk {
public:
    virtual ~FaultyDisk() = default;
    /// Takes every byte that is left, and gives them back.
    virtual void Fill() = 0;
    virtual void Empty() = 0;
    virtual void ReadOnly(bool read_only) = 0;
};

/// The data folder on a small file system of its own, mounted where only this process sees it, so that it
/// goes when the process does.
class SmallDataFolder : public FaultyDisk {
public:
    explicit SmallDataFolder(std::string path) : path_(std::move(path)) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1m") != 0)
            failure_ = errno;
    }
    ~SmallDataFolder() override {
        if (failure_ == 0) umount2(path_.c_str(), MNT_DETACH);
    }

    /// Why it could not be made, as an error number; 0 when it was.
    int failure() const { return failure_; }

    void Fill() override {
        std::ofstream filler(path_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    void Empty() override { std::filesystem::remove(path_ + "/filler"); }
    void ReadOnly(bool read_only) override {
        const int made =
            mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | (read_only ? MS_RDONLY : 0), "size=1m");
        ASSERT_EQ(made, 0) << std::strerror(errno);
    }

private:
    std::string path_;
    int failure_ = 0;
};

/// The file store's stand-in for such a disk: it refuses what a full or a read-only one refuses.
class RefusingDisk : public FaultyDisk {
public:
    RefusingDisk() {
        Files::DiskRefusal = [this](Files::DiskAccess access) {
            if (read_only_) return EROFS;
            return full_ && access == Files::DiskAccess::Write ? ENOSPC : 0;
        };
    }
    ~RefusingDisk() override { Files::DiskRefusal = nullptr; }

    void Fill() override { full_ = true; }
    void Empty() override { full_ = false; }
    void ReadOnly(bool read_only) override { read_only_ = read_only; }

private:
    bool full_ = false;
    bool read_only_ = false;
};

class DataFolderTest : public StartupTest {
protected:
    /// A full and a read-only folder each end in the box that they should, and the next start on the mended
    /// folder downloads and enters the game.
    void ExpectEachFaultEndsInABoxAndTheNextStartRecovers(FaultyDisk& disk) {
        struct Fault {
            const char* name;
            std::function<void()> make, mend;
            /// The box it ends in: a folder that takes nothing fails the check, a full one the download.
            std::string box;
        };
        // Read-only first: a file system cannot turn read-only while the store holds a file open for writing.
        for (const Fault& fault :
             {Fault{"read-only", [&] { disk.ReadOnly(true); }, [&] { disk.ReadOnly(false); }, kCheckFailed},
              Fault{"full", [&] { disk.Fill(); }, [&] { disk.Empty(); }, "Loading Game Fail"}}) {
            SCOPED_TRACE(fault.name);
            fault.make();
            Start();
            if (Box() != fault.box) {
                ASSERT_THAT(Box(), testing::StartsWith("Detected"));
                Confirm();
                RunUntilSettled();
            }
            EXPECT_EQ(Box(), fault.box);
            EXPECT_EQ(entered_, 0);
            EXPECT_THAT(log_.text(),
                        testing::HasSubstr(fault.name == std::string("full") ? "No space left on device"
                                                                             : "Read-only file system"));

            fault.mend();
            Restart();
            Start();
            ASSERT_THAT(Box(), testing::StartsWith("Detected")) << "nothing was stored";
            Confirm();
            RunUntilSettled();
            EXPECT_EQ(entered_, 1);
            entered_ = 0;
            // A new player on the mended folder: nothing stored.
            Client::File::WriterData("glimmock_core.bundle", {});
            Client::File::WriterData("glimmock_files.data", {});
            Restart();
        }
    }
};

TEST_F(DataFolderTest, AFullOrReadOnlyDataFolderEndsInABoxAndTheNextStartRecovers) {
    {
        // A file system of its own where the machine gives the right to mount one; anything else that stops
        // it from being made is a failure.
        SmallDataFolder folder(device_.data_dir());
        if (folder.failure() != EPERM) {
            ASSERT_EQ(folder.failure(), 0) << std::strerror(folder.failure());
            SCOPED_TRACE("a small file system");
            ExpectEachFaultEndsInABoxAndTheNextStartRecovers(folder);
        }
    }
    // Everywhere: the store on a disk that refuses what a full or read-only one refuses. After the small file
    // system the store goes on with the containers it still holds open there.
    RefusingDisk disk;
    SCOPED_TRACE("a refusing disk");
    ExpectEachFaultEndsInABoxAndTheNextStartRecovers(disk);
}

}  // namespace
}  // namespace Tavrin
