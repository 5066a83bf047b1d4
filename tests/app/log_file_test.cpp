/*
 * Checks that the log file keeps a limited number of runs, recovers from a full disk and accounts
 * for lost lines, and that a fatal error is both logged and shown. The file tests create a LogFile
 * in a temporary folder and then write through the global log, which reaches the file while that
 * object lives.
 */
#include "app/log_file.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/fatal_error.h"
#include "engine/io/files.h"
#include "tests/support/full_disk.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each call counts as one run, as the LogFile is closed on return.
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
        // Older runs carry their age as a suffix: run 6 is in ".1" and run 3 in ".4", while ".5"
        // must not exist.
        EXPECT_THAT(engine::io::ReadFile(path + "." + std::to_string(age)),
                    HasSubstr("run " + std::to_string(7 - age)));
    }
    EXPECT_FALSE(std::filesystem::exists(path + "." + std::to_string(LogFile::kFilesKept)));

    static const std::regex kDatedLine(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} info: run 7\n)");
    // The whole file has to match, so it also proves that no line of another run is in it.
    EXPECT_TRUE(std::regex_match(engine::io::ReadFile(path), kDatedLine)) << engine::io::ReadFile(path);
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream text(engine::io::ReadFile(path));
    // Drops the date and time: the search starts at the time, at 11, finds the space at 19 and
    // keeps the text from 20 on. Without such a space, npos + 1 is 0 and the line stays whole.
    for (std::string line; std::getline(text, line);) lines.push_back(line.substr(line.find(' ', 11) + 1));
    return lines;
}

// One failed write left the file's stream failed, and every later line of the run was lost.
TEST(LogFile, KeepsWritingOnceTheDiskHasRoomAgainAndSaysHowManyLinesWereLost) {
    const test::TempFolder folder;
    const LogFile log(folder.path() + "/");
    engine::Log::Info("before");
    const auto before = std::filesystem::file_size(log.path());
    {
        // The date and time with their spaces take 20 bytes, which leaves 8 of the 28 for "info:
        // lo".
        const test::FullDisk full(before + 28);  // room for a part of the next line
        for (const char* line : {"lost one", "lost two", "lost three"}) engine::Log::Info("{}", line);
    }
    // The first line written with room again is preceded by the count of lost ones, which includes
    // the line cut short.
    engine::Log::Info("after");
    {
        // No byte is free this time, so the line leaves no trace but the warning, now in the
        // singular.
        const test::FullDisk full(std::filesystem::file_size(log.path()));
        engine::Log::Error("lost alone");
    }
    engine::Log::Info("last");
    EXPECT_THAT(Lines(log.path()),
                ElementsAre("info: before", HasSubstr("info: lo"),
                            "warning: 3 lines were lost, as the log could not be written", "info: after",
                            "warning: 1 line was lost, as the log could not be written", "info: last"));
}

TEST(FatalError, IsLoggedAndShownInABox) {
    const test::LogCapture log;
    std::string shown;
    ReportFatalError("cannot write in the data folder \"/proc\"",
                     [&](const std::string& title, const std::string& text) {
                         // Joining title and text lets one comparison check both.
                         shown = title + ": " + text;
                         return true;
                     });
    EXPECT_THAT(log.text(), HasSubstr("cannot write in the data folder \"/proc\""));
    EXPECT_EQ(shown, "Glimmock: cannot write in the data folder \"/proc\"");
}

}  // namespace
}  // namespace app
