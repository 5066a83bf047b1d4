// What the programs say when they cannot start.

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/io/files.h"
#include "game/data/tables/text_tables.h"
#include "tests/driver/game_test.h"
#include "tests/processes/support/server_process.h"

namespace test {
namespace {

using testing::HasSubstr;

/// Not even root can write there.
const std::string kReadOnlyFolder = "/proc";

// Besides a failing exit and the message, the output must be free of sanitizer reports, because a
// sanitizer's abort also ends the program with an error status and would otherwise pass as a
// refusal.
void ExpectRefusal(const char* program, const Process::Arguments& arguments, const std::string& message) {
    Process process(program, arguments);
    EXPECT_GT(process.AwaitExit(), 0) << message;
    EXPECT_THAT(process.output(), HasSubstr(message));
    EXPECT_THAT(process.output(), testing::Not(HasSubstr("Sanitizer")));
}

using BadStart = GameTest;

// The SDL settings let the game start without a display or a sound device. Both an existing folder
// that refuses writing and one that cannot be created have to be named as they were given.
TEST_F(BadStart, AnUnknownOptionOrAReadOnlyFolderIsNamed) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const char* program : {"glimmock", "glimmock-server"}) {
        SCOPED_TRACE(program);
        ExpectRefusal(program, {"--snowplough"}, "not expected: --snowplough");
        ExpectRefusal(program, {"--data-dir", kReadOnlyFolder}, "folder \"" + kReadOnlyFolder + "\"");
        ExpectRefusal(program, {"--data-dir", kReadOnlyFolder + "/new"},
                      "folder \"" + kReadOnlyFolder + "/new\"");
    }
}

TEST_F(BadStart, APortInUseIsNamed) {
    ServerProcess first;
    first.Start();
    const auto start_on = [&](int http, int game, int battle) {
        // The two other ports are 0, which lets the system pick free ones, so the maximum is the
        // port in use. The folder is not the first server's, which would be refused for another
        // reason.
        ExpectRefusal("glimmock-server",
                      {"--data-dir", data_.path(), "--http-port", std::to_string(http), "--game-port",
                       std::to_string(game), "--battle-port", std::to_string(battle)},
                      std::to_string(std::max({http, game, battle})) + ": Address already in use");
    };
    start_on(first.http_port, 0, 0);
    start_on(0, first.game_port, 0);
    start_on(0, 0, first.battle_port);
}

// A second server would answer from the players it read at its start, as if the first one's changes since
// had never been made.
TEST_F(BadStart, ASecondServerOnTheSameFolderIsRefused) {
    ServerProcess first;
    first.Start();
    // Free ports all round leave the folder as the one thing to clash over.
    ExpectRefusal(
        "glimmock-server",
        {"--data-dir", first.data_dir(), "--http-port", "0", "--game-port", "0", "--battle-port", "0"},
        "is in use by another copy of the program");
}

TEST_F(BadStart, AnUnreachableServerIsNamedInTheLogAndExplainedOnScreen) {
    // This server is not started, so its address is well-formed but nothing answers there.
    options_.server_url = ServerProcess().url();
    Launch().Wait("SelectPanel");
    EXPECT_EQ(game().Text("SelectPanel/des"), game::ScriptText("PlayerData_002"));
    EXPECT_THAT(engine::io::ReadFile(data_.path() + "/glimmock.log"),
                HasSubstr("could not be fetched from " + options_.server_url));
}

}  // namespace
}  // namespace test
