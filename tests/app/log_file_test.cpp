#include "app/log_file.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#include "app/fatal_error.h"
#include "engine/io/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace app {
namespace {

using testing::HasSubstr;

std::string LogOneRun(const test::TempFolder& folder, const std::string& line) {
    const LogFile log(folder.path() + "/");
    engine::Log::Info("{}", line);
    return log.path();
}

TEST(LogFile, KeepsTheLastRunsEachLineDated) {
    const test::TempFolder folder;
    std::string path;
    for (int run = 1; run <= LogFile::kFilesKept + 2; ++run)
        path = LogOneRun(folder, "run " + std::to_string(run));

    // Seven runs: the newest five are kept, newest first.
    EXPECT_THAT(engine::io::ReadFile(path), HasSubstr("run 7"));
    for (int age = 1; age < LogFile::kFilesKept; ++age) {
        EXPECT_THAT(engine::io::ReadFile(path + "." + std::to_string(age)),
                    HasSubstr("run " + std::to_string(7 - age)));
    }
    EXPECT_FALSE(std::filesystem::exists(path + "." + std::to_string(LogFile::kFilesKept)));

    static const std::regex kDatedLine(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} info: run 7\n)");
    EXPECT_TRUE(std::regex_match(engine::io::ReadFile(path), kDatedLine)) << engine::io::ReadFile(path);
}

TEST(FatalError, IsLoggedAndShownInABox) {
    const test::LogCapture log;
    std::string shown;
    ReportFatalError("cannot write in the data folder \"/proc\"",
                     [&](const std::string& title, const std::string& text) {
                         shown = title + ": " + text;
                         return true;
                     });
    EXPECT_THAT(log.text(), HasSubstr("cannot write in the data folder \"/proc\""));
    EXPECT_EQ(shown, "Glimmock: cannot write in the data folder \"/proc\"");
}

}  // namespace
}  // namespace app
