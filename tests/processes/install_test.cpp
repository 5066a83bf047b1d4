// The game installed under a prefix, as a desktop game, and started from there.

#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/files.h"
#include "tests/processes/support/process.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class Installed : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Process install(CMAKE_PROGRAM, {"--install", BUILD_FOLDER, "--prefix", prefix_.path()});
        ASSERT_EQ(install.AwaitExit(), 0) << install.output();
    }

    std::string Read(const std::string& relative) const {
        return engine::io::ReadFile(prefix_.path() + "/" + relative);
    }

    /// Starts the installed game in a data folder of its own, waits until its log shows `sign`, and asks it
    /// to quit as a desktop does.
    void PlayUntil(const std::string& sign, const Process::Arguments& options) {
        const TempFolder data;
        Process::Arguments arguments = options;
        arguments.insert(arguments.end(), {"--data-dir", data.path()});
        Process game(prefix_.path() + "/bin/glimmock", arguments);
        const std::string log = data.path() + "/glimmock.log";
        game.WaitUntil(sign, [&] {
            return std::filesystem::exists(log) && engine::io::ReadFile(log).find(sign) != std::string::npos;
        });
        game.Signal(SIGTERM);
        EXPECT_EQ(game.AwaitExit(), 0) << game.output();
        EXPECT_THAT(engine::io::ReadFile(log), Not(HasSubstr("missing")));
    }

    const TempFolder prefix_;
};

TEST_F(Installed, ThePrefixHoldsTheGameItsContentAMenuEntryAndAnIcon) {
    for (const char* program : {"glimmock", "glimmock-server", "glimmock-referee"})
        EXPECT_TRUE(std::filesystem::exists(prefix_.path() + "/bin/" + program)) << program;
    const std::string entry = Read("share/applications/glimmock.desktop");
    EXPECT_THAT(entry, StartsWith("[Desktop Entry]\n"));
    EXPECT_THAT(entry, HasSubstr("\nExec=glimmock\n"));
    EXPECT_THAT(entry, HasSubstr("\nIcon=glimmock\n"));
    EXPECT_THAT(Read("share/icons/hicolor/scalable/apps/glimmock.svg"), StartsWith("<svg"));
    EXPECT_FALSE(std::filesystem::exists(prefix_.path() + "/share/glimmock/content/packages/android/"
                                                          "packages.stamp"))
        << "what only the build needs stays there";
}

TEST_F(Installed, PlaysFromThePrefixThroughTheLauncherAndStraightIn) {
    // The launcher finds the game's packages that the embedded server publishes from the installed content.
    PlayUntil("update count:1", {});
    // The game signs in and loads the tutorial's arena, which takes tables, templates, meshes and maps.
    PlayUntil("LoadScene : vb_fight001", {"--direct"});
}

}  // namespace
}  // namespace test
