#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"

namespace test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// Runs `glimmock-driver` itself, as a script would.
class DriverProgram : public testing::Test {
protected:
    /// Returns the exit code, or -1 after a crash.
    int Run(const std::string& options, const std::string& commands) {
        const std::string line = fmt::format("'{}' {} < '{}' > '{}/output' 2>&1", DRIVER_PROGRAM, options,
                                             folder_.Write("commands", commands), folder_.path());
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Read(const std::string& name) const {
        return (std::ostringstream() << std::ifstream(folder_.path() + "/" + name).rdbuf()).str();
    }

    TempFolder folder_;
};

TEST_F(DriverProgram, CarriesOutItsCommands) {
    const int code = Run("--account", R"(# A comment, and a blank line.

wait StartPanel/acc_panel
click StartPanel/acc_panel/acc_regist_btn
gone StartPanel/acc_panel
type StartPanel/Anchor_bottom/register_panel/username snow owls
key backspace down
key backspace up
step 2
text StartPanel/Anchor_bottom/register_panel/username
drag StartPanel/Anchor_bottom/register_panel/username 20 0
tree StartPanel
shot )" + folder_.path() + "/a shot.png\n");
    ASSERT_EQ(code, 0) << Read("output");
    EXPECT_THAT(Read("output"), HasSubstr("snow owl\n"));
    EXPECT_THAT(Read("output"), HasSubstr("\"snow owl\" [click]"));
    EXPECT_THAT(Read("a shot.png"), StartsWith("\x89PNG"));
}

TEST_F(DriverProgram, StopsWithAnErrorAtAClickOnSomethingCovered) {
    const std::string click = "click HallPanel/Anchor_bottom_right/right_bottom_panel/online_btn";
    const std::string script =
        "wait HallPanel\ngone LoadPanel\n" + click + "\nstep 30\ntree HallPanel\n" + click;
    EXPECT_EQ(Run("--no-tutorial", script + "\ntext Further\n"), EXIT_FAILURE);
    EXPECT_THAT(Read("output"), ContainsRegex("online_btn .covered.*" + click + ": "));
    EXPECT_THAT(Read("output"), Not(HasSubstr("Further")));
}

TEST_F(DriverProgram, RefusesWhatItCannotDo) {
    const std::pair<std::string, const char*> cases[] = {
        {"wait Nowhere 0.1", "waited 0.1 s in vain"},
        {"step on", "expected a number"},
        {"hop moves", "unknown command"},
    };
    for (const auto& [command, complaint] : cases) {
        EXPECT_EQ(Run("--scene swing_doll", command), EXIT_FAILURE) << command;
        EXPECT_THAT(Read("output"), HasSubstr(command + ": " + complaint));
    }
}

}  // namespace
}  // namespace test
