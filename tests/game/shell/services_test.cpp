// Web requests, the update screen and what goes to the platform.

#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "game/shell/archive.h"
#include "game/shell/conversions.h"
#include "game/shell/platform.h"
#include "game/shell/platform_config.h"
#include "game/shell/server_clock.h"
#include "game/shell/share_manager.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/tool_manager.h"
#include "game/shell/update_gui.h"
#include "tests/engine/io/serving.h"
#include "tests/game/shell/support/shell_test.h"

namespace game {
namespace {

using engine::io::HttpResponse;
using testing::ElementsAre;

// While this object is shown, the update screen is waiting for an answer from the player.
constexpr const char* kDialog = "UpdateGUI/select_panel";

class ServicesTest : public test::ShellTest {
protected:
    // Routes and files are set up before site_ is made from the server. /echo/ returns the rest of
    // its path and /form the posted word; other paths are looked up in the site folder.
    ServicesTest() {
        const auto text = [](httplib::Response& reply, const std::string& body) {
            reply.set_content(body, "text/plain");
        };
        web_.Get("/echo/(.*)", [=](const auto& request, auto& reply) { text(reply, request.matches[1]); });
        web_.Post("/form",
                  [=](const auto& request, auto& reply) { text(reply, request.get_param_value("word")); });
        web_.set_mount_point("/", site_folder_.path());
        site_.emplace(web_);
    }
    // These hooks are static and may capture the fixture or locals of a test, so they must not
    // outlive it.
    ~ServicesTest() override {
        StartupHooks::update_complete = nullptr;
        DesktopHooks::open_url = nullptr;
        platform::Install(nullptr);
    }

    static ToolManager& tools() { return ToolManager::Instance(); }

    /// Frames of no length, so that nothing times out on a slow machine.
    void StepUntil(const std::function<bool()>& done) {
        test::WaitFor([&] {
            Step(1, 0);
            return done();
        });
    }

    // Writes the server's files first, then opens the screen and waits until it either asks
    // something or has gone, which is how a passed check ends. The reference returned may
    // therefore be empty.
    Ref<UpdateGUI> OpenUpdateScreen(const std::string& version_file) {
        site_folder_.Write("info.json", "{}");
        site_folder_.Write("version/ver1.0.json", version_file);
        platform_config_common::m_common_url = site_->Url("/");
        StartupHooks::update_complete = [this] { ++handovers_; };
        const Ref<UpdateGUI> screen =
            engine::Templates::Instantiate("ui/UpdateGUI", test::Ui("")).Get<UpdateGUI>();
        StepUntil([&] { return !screen || test::IsShown(kDialog); });
        return screen;
    }

    // Names the visible buttons, each with a space after it. An object with a Label child counts
    // as a button, and hidden ones are passed over by the search.
    static std::string ShownButtons() {
        std::string names;
        test::Ui(kDialog).Visit(engine::Search::kActive, [&](const Object& object) {
            if (object.Find("Label")) names += object.name() + " ";
        });
        return names;
    }

    test::TempFolder site_folder_;
    httplib::Server web_;
    // Members are destroyed in reverse order, so the serving ends before the server and the folder
    // it reads from.
    std::optional<test::Serving> site_;
    int handovers_ = 0;
};

TEST_F(ServicesTest, DownloadsTakeTurnsWhateverTheirCallbacksDo) {
    std::vector<std::string> answers;
    const HttpCallback note(
        kForever, [&](const HttpResponse& reply) { answers.push_back(reply.ok() ? reply.body : "failed"); });
    // The callback both queues another download and throws; neither may stop the queue. "last"
    // goes behind the two already waiting, and "first" leaves no answer of its own.
    const auto ask_and_throw = [&](const HttpResponse&) {
        tools().load_url(site_->Url("/echo/last"), note);
        throw std::runtime_error("expected");
    };
    tools().load_url(site_->Url("/echo/first"), {kForever, ask_and_throw});
    tools().load_url(site_->Url("/absent"), note);
    tools().load_url(site_->Url("/echo/third"), note);
    StepUntil([&] { return answers.size() == 3; });
    EXPECT_THAT(answers, ElementsAre("failed", "third", "last"));
    expected_exceptions_ = 1;
}

TEST_F(ServicesTest, OnlyTheLatestPostToAnAddressAnswers) {
    std::vector<std::string> answers;
    const auto post = [&](const char* path, const char* word, Action then = {}) {
        // The follow-up is copied because it is a parameter of post, which has returned long
        // before the reply arrives.
        const auto succeed = [&, then](const HttpResponse& reply) {
            answers.push_back(reply.body);
            then();
        };
        tools().load_http(site_->Url(path), {{"word", word}}, {kForever, succeed},
                          {kForever, [&] { answers.push_back("failed"); }});
    };
    post("/form", "cancelled");
    EXPECT_TRUE(tools().unload_http(site_->Url("/form")));
    // Nothing waits at this address any more, so there is nothing to cancel.
    EXPECT_FALSE(tools().unload_http(site_->Url("/form")));
    post("/form", "superseded");
    // This post replaces the one before it at the same address. Its answer posts to that address
    // again from inside the callback, and the new request must survive the clearing up of the
    // finished one.
    post("/form", "kept", {kForever, [&] {
                               post("/form", "again", {kForever, [&] { post("/absent", ""); }});
                           }});
    StepUntil([&] { return answers.size() == 3; });
    EXPECT_THAT(answers, ElementsAre("kept", "again", "failed"));
}

TEST_F(ServicesTest, AnAnswerLongerThanAnyTextOfTheGameFailsAndOneAtTheBoundComes) {
    // The bound itself is still allowed; one byte more turns the reply into an error.
    const std::string most(ToolManager::kLargestText, 'a');
    site_folder_.Write("most.txt", most);
    site_folder_.Write("over.txt", most + "a");
    std::vector<std::string> answers;
    const HttpCallback note(kForever, [&](const HttpResponse& reply) {
        answers.push_back(reply.ok() ? std::to_string(reply.body.size()) : reply.error);
    });
    tools().load_url(site_->Url("/most.txt"), note);
    tools().load_url(site_->Url("/over.txt"), note);
    StepUntil([&] { return answers.size() == 2; });
    EXPECT_THAT(answers, ElementsAre(std::to_string(most.size()), testing::HasSubstr("larger than")));
}

TEST_F(ServicesTest, TheVersionCheckOffersWhatTheServerAllows) {
    // A file that cannot be read, or that lacks ver_store, offers the check again. Version 1.01
    // asks for an update, but without a usable address only quitting is left, and a file: address
    // counts as unusable.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "CheckExtractResource "},
        {R"({"ver_min": "1.0"})", "CheckExtractResource "},
        {R"({"ver_min": "2", "ver_store": {}})", "CheckExtractResource "},
        {R"({"ver_min": "1.01", "ver_store": {"other": "https://store/"}})", "Quit "},
        {R"({"ver_min": "1.01", "ver_store": {"": "file:///bin/sh"}})", "Quit "},
    };
    for (const auto& [version_file, buttons] : cases) {
        const Ref<UpdateGUI> screen = OpenUpdateScreen(version_file);
        EXPECT_EQ(ShownButtons(), buttons) << version_file;
        // The dialogue has to go with its screen, or the next round would find the old one and not
        // wait.
        screen->object().Destroy();
    }
    std::string opened;
    DesktopHooks::open_url = [&](const std::string& url) { opened = url; };
    OpenUpdateScreen(R"({"ver_min": "1.01", "ver_store": {"": "https://store/"}})");
    // Going to the store opens the page and quits, without handing over to the game.
    Click("UpdateGUI/select_panel/double_panel/WebPage");
    EXPECT_EQ(opened, "https://store/");
    EXPECT_TRUE(world_.quit_requested());
    EXPECT_EQ(handovers_, 0);
}

TEST_F(ServicesTest, ATimedOutCheckIsAbandonedAndCanBeRetried) {
    const std::string retry = "UpdateGUI/select_panel/single_panel/CheckExtractResource";
    const Ref<UpdateGUI> screen = OpenUpdateScreen("not json");
    // The server's answer is now good, so what fails next is the time limit alone.
    site_folder_.Write("version/ver1.0.json", R"({"ver_min": "1.0", "ver_store": {}})");
    screen->click(test::Ui(retry));
    // A single frame of 20 seconds lets the running check time out, which brings the dialogue back
    // for the second click.
    Step(1, 20);
    Click(retry);
    StepUntil([&] { return !screen; });
    // One handover, not two: a late answer to the abandoned check must not count.
    EXPECT_EQ(handovers_, 1);
}

TEST_F(ServicesTest, ThePackageIsSavedForThePlatformToInstall) {
    const Ref<UpdateGUI> screen =
        OpenUpdateScreen(R"({"ver_min": "2.0", "ver_store": {"": ")" + site_->Url("/echo/bytes") + "\"}}");
    // The handler goes by the name of the object, so a bare one called DownLoad will do for the
    // button.
    screen->click(Object::Create("DownLoad"));
    // Quitting is requested once the package is written, so the file can be read after this wait.
    StepUntil([&] { return world_.quit_requested(); });
    EXPECT_EQ(engine::io::ReadFile(Util::DataPath() + "glimmock.apk"), "bytes");
}

TEST_F(ServicesTest, APackedFolderUnpacksOneEntryAFrameAndABadArchiveOffersARetry) {
    const test::TempFolder source;
    // Only the first two names end up in the archive; the .meta file and server.txt are left out.
    for (const char* name : {"x.png", "deep/y.txt", "x.png.meta", "server.txt"}) source.Write(name, name);
    assets_.Write("StreamingAssets/ver.txt", "1.0");
    const std::string archive = assets_.Write("StreamingAssets/res.zip", "no archive");
    const Ref<UpdateGUI> screen = OpenUpdateScreen("not json");
    screen->StartRoutine(screen->OnExtractResource());
    // The routine runs up to its first wait inside StartRoutine, so the failure shows without a
    // step.
    EXPECT_EQ(ShownButtons(), "CheckExtractResource ");

    std::vector<float> fractions;
    std::filesystem::remove(archive);
    utils::CompressDir(
        source.path(), archive, [&](const auto&, float done) { fractions.push_back(done); }, [] {});
    // The fraction is reported before each file: 0 of 2, then 1 of 2.
    EXPECT_THAT(fractions, ElementsAre(0, 0.5f));
    screen->StartRoutine(screen->OnExtractResource());
    // The second entry waits for a later frame, so its folder does not exist yet.
    EXPECT_FALSE(std::filesystem::exists(Util::DataPath() + "deep"));
    Step(10);
    std::vector<std::string> files;
    utils::GetFiles(Util::DataPath(), files);
    // The list does not include ver.txt, which is therefore read separately below.
    EXPECT_THAT(files, ElementsAre(Util::DataPath() + "x.png", Util::DataPath() + "deep/y.txt"));
    EXPECT_EQ(engine::io::ReadFile(Util::DataPath() + "ver.txt"), "1.0");
    EXPECT_EQ(handovers_, 1);
}

TEST_F(ServicesTest, ARetryAfterAFailedUnpackUnpacksAgainBeforeStartUpGoesOn) {
    const test::TempFolder source;
    source.Write("x.png", "x.png");
    assets_.Write("StreamingAssets/ver.txt", "1.0");
    const std::string archive = assets_.Write("StreamingAssets/res.zip", "no archive");
    const Ref<UpdateGUI> screen = OpenUpdateScreen("not json");
    // The version check would pass from here on, so a retry that led only there would hand over
    // without unpacking. The expectations on x.png and ver.txt rule that out.
    site_folder_.Write("version/ver1.0.json", R"({"ver_min": "1.0", "ver_store": {}})");
    screen->StartRoutine(screen->OnExtractResource());
    ASSERT_EQ(ShownButtons(), "CheckExtractResource ");

    std::filesystem::remove(archive);
    utils::CompressDir(
        source.path(), archive, [](const auto&, float) {}, [] {});
    // The button is the same one that repeats a version check; here it has to repeat the unpacking
    // that failed.
    Click("UpdateGUI/select_panel/single_panel/CheckExtractResource");
    Step(10);
    EXPECT_FALSE(screen);
    EXPECT_EQ(handovers_, 1);
    EXPECT_TRUE(std::filesystem::exists(Util::DataPath() + "x.png"));
    EXPECT_EQ(engine::io::ReadFile(Util::DataPath() + "ver.txt"), "1.0");
}

TEST_F(ServicesTest, ADailyNotificationSkipsTodayOnceItsMinuteHasBegun) {
    // Static, because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static std::vector<int> delays;
    struct Recorder : platform {
        void create_notify(const std::string&, const std::string&, const std::string&, int seconds) override {
            delays.push_back(seconds);
        }
    };
    platform::Install(std::make_unique<Recorder>());
    // With the device clock held at zero no time passes after the sync, which makes the delays
    // exact.
    engine::Time::SetUnixClock([] { return int64_t{0}; });
    ServerClock::set_server_time(2 * kHourMs + 30 * kSecondMs);  // 10:00:30 on the server.
    tools().create_notify("title", "text", 10, 0);
    tools().create_notify("title", "text", 10, 1);
    engine::Time::SetUnixClock({});
    // 10:00 began 30 seconds ago, so only tomorrow is left: 86,400 - 30. 10:01 is still to come,
    // which gives 30 seconds for today and 86,430 for tomorrow.
    EXPECT_THAT(delays, ElementsAre(86'370, 30, 86'430));
}

TEST_F(ServicesTest, AShareCodeIsAQrCodeTurnedAQuarter) {
    EXPECT_FALSE(ShareManager::Instance().ShareZcode("", 512, 512));
    const auto code = ShareManager::Instance().ShareZcode("https://a.example/x", 512, 512);
    // 25 modules of 17 pixels, starting 43 pixels in.
    const auto dark = [&](int x, int y) { return code->at(43 + x * 17 + 8, 43 + y * 17 + 8).r == 0; };
    // Looks for a QR finder pattern around a centre module: a dark 3x3 core, a light ring at
    // distance 2 and a dark ring at distance 3. The distance is the larger of the two offsets,
    // which makes the rings square.
    const auto has_finder = [&](int x, int y) {
        for (int dx = -3; dx <= 3; ++dx) {
            for (int dy = -3; dy <= 3; ++dy) {
                if (dark(x + dx, y + dy) == (std::max(std::abs(dx), std::abs(dy)) == 2)) return false;
            }
        }
        return true;
    };
    // Finder centres lie three modules in from the edges, at 3 and at 24 - 3 = 21. A code has
    // three of them, and the corner without one tells how it is turned.
    EXPECT_TRUE(has_finder(3, 3) && has_finder(21, 3) && has_finder(3, 21));
    EXPECT_FALSE(has_finder(21, 21));
}

}  // namespace
}  // namespace game
