/*
 * Starts the game through its launcher and checks which message box, if any, stands between the
 * start and the hall. The fixture switches the launcher on, and each test adjusts the options
 * before Launch, which reads them. Tests that launch more than once call Quit in between and rely
 * on the downloaded data staying in place from one launch to the next.
 */
#include <gmock/gmock.h>

#include "engine/io/files.h"
#include "engine/io/zip_archive.h"
#include "localserver/platform_service.h"
#include "localserver/server.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using testing::StartsWith;

const std::string kBox = "MsgBox/ani/";

/// The program as a player starts it: in the launcher, which enters the game.
class LauncherTest : public GameTest {
protected:
    LauncherTest() { options_.launcher = true; }

    /// Plays until the hall, failing if a message box shows on the way.
    void ReachHallWithoutABox() {
        game().WaitUntil("the hall", [&] {
            // Runs at each poll while waiting. It is a non-fatal check, so a box is reported with
            // its text and the wait goes on.
            EXPECT_FALSE(game().IsShown("MsgBox")) << game().Text(kBox + "info");
            return game().IsShown("HallPanel");
        });
    }
};

TEST_F(LauncherTest, AFirstLaunchUpdatesOnEntryAndASecondGoesStraightIn) {
    Launch();
    game().Wait(kBox + "btn_entry");
    // The size is shown in whole megabytes, so a small download reads as 0M and still needs the
    // player's consent.
    EXPECT_THAT(game().Text(kBox + "info"), StartsWith("Detected 0M resource updates."));
    EXPECT_EQ(game().Text(kBox + "title"), "Tips");
    EXPECT_FALSE(game().IsShown(kBox + "btn_cancel"));
    game().Click(kBox + "btn_entry");
    game().Wait("HallPanel");
    Quit();

    Launch();
    ReachHallWithoutABox();
}

TEST_F(LauncherTest, ANewerPackageOnTheServerIsDownloadedByTheNextLaunch) {
    Launch();
    game().Wait(kBox + "btn_entry");
    game().Click(kBox + "btn_entry");
    game().Wait("HallPanel");

    // The server publishes the package again, as version 2 of the same files.
    const localserver::Settings& settings = game().application().server().settings();
    const std::string archive = data_.path() + "/republished.zip";
    {
        // The block ends the writer's life before the archive is read back below.
        engine::io::ZipWriter writer(archive);
        writer.AddFile("Assets/Logic/glimmock_logic.bytes",
                       data_.Write("logic.json", R"({"assembly": "glimmock"})"));
        writer.AddFile("Assets/Avatar/Config/language.json", data_.Write("language.json", "[]"));
        writer.Finish();
    }
    localserver::PublishPackage(settings,
                                {"glimmock", "glimmock_core.bundle", 2, engine::io::ReadFile(archive), {}});
    Quit();

    Launch();
    game().Wait(kBox + "btn_entry");
    EXPECT_THAT(game().Text(kBox + "info"), StartsWith("Detected"));
    game().Click(kBox + "btn_entry");
    game().Wait("HallPanel");
    Quit();
    // A third launch without a box shows that version 2 was recorded as installed and not just
    // fetched.
    Launch();
    ReachHallWithoutABox();
}

TEST_F(LauncherTest, ANewVersionIsOfferedInTheLanguageOfTheLaunch) {
    options_.language = 0;
    options_.local_server.platform_version = "2.0";
    Launch();
    game().Wait(kBox + "btn_entry");
    EXPECT_EQ(game().Text(kBox + "info"), "游戏有更新，请前往官网下载新的安装包");
    EXPECT_EQ(game().Text(kBox + "btn_entry/be_text"), "确定");
}

TEST_F(LauncherTest, AServerThatCannotBeReachedEndsInTheVersionBoxWhoseButtonQuits) {
    // Nothing is expected to listen on this port of the local machine, so the version request
    // fails.
    options_.server_url = "http://127.0.0.1:9/";
    Launch();
    game().Wait(kBox + "btn_entry");
    // The leading space is part of the displayed text.
    EXPECT_EQ(game().Text(kBox + "info"), " Version check failed. Please try again!");
    game().Click(kBox + "btn_entry");
    game().WaitUntil("the program to quit", [&] { return !game().application().running(); });
}

}  // namespace
}  // namespace test
