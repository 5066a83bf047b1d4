// The launcher's first download, from a server that is killed while it serves a package.

#include <gmock/gmock.h>

#include <random>

#include "engine/io/files.h"
#include "engine/io/zip_archive.h"
#include "localserver/platform_service.h"
#include "localserver/settings.h"
#include "tests/driver/game_test.h"
#include "tests/processes/support/server_process.h"
#include "tests/processes/support/throttled_relay.h"

namespace test {
namespace {

using testing::StartsWith;

const std::string kBox = "MsgBox/ani/";
/// What passes before the server dies: the checks' answers and the package's first bytes.
constexpr std::int64_t kAllowance = 1 << 20;
/// Far more than the sockets between the two hold, so that most of it dies with the server.
constexpr std::size_t kPackageSize = 16 << 20;

using LauncherDownload = GameTest;

TEST_F(LauncherDownload, AServerKilledMidPackageEndsInABoxAndTheNextLaunchRecovers) {
    ServerProcess server;
    {
        std::string noise(kPackageSize, '\0');
        std::mt19937 random(7);
        for (char& byte : noise) byte = static_cast<char>(random());
        const std::string archive = data_.path() + "/large.zip";
        engine::io::ZipWriter writer(archive);
        writer.AddFile("Assets/Logic/glimmock_logic.bytes",
                       data_.Write("logic.json", R"({"assembly": "glimmock"})"));
        writer.AddFile("Assets/Avatar/Config/language.json", data_.Write("language.json", "[]"));
        writer.AddFile("Assets/Avatar/noise.bytes", data_.Write("noise", noise));
        writer.Finish();
        localserver::PublishPackage(
            {.data_dir = server.data_dir()},
            {"glimmock", "glimmock_core.bundle", 2, engine::io::ReadFile(archive), {}});
    }
    server.Start();
    ThrottledRelay relay(server.http_port, kAllowance);
    options_.launcher = true;
    options_.server_url = relay.url();

    Launch();
    game().Wait(kBox + "btn_entry");
    EXPECT_THAT(game().Text(kBox + "info"), StartsWith("Detected 16"));
    game().Click(kBox + "btn_entry");
    game().WaitUntil("the package to be on its way", [&] { return relay.forwarded() >= kAllowance; });
    server.process().Kill();
    relay.ReleaseAll();
    game().WaitUntil("the launcher to give up", [&] {
        return game().IsShown(kBox + "btn_entry") && game().Text(kBox + "info") == "Loading Game Fail";
    });
    Quit();

    server.Start();
    Launch();
    game().Wait(kBox + "btn_entry");
    EXPECT_THAT(game().Text(kBox + "info"), StartsWith("Detected")) << "nothing of the package was kept";
    game().Click(kBox + "btn_entry");
    game().Wait("HallPanel");
}

}  // namespace
}  // namespace test
