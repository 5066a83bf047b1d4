#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/io/digest.h"

#include "localserver/platform_service.h"
#include "localserver/server.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

/// A forked child that outlives this is stopped by its alarm, so that the test fails where it would hang.
constexpr unsigned kChildSeconds = 60;

class PlatformServiceTest : public testing::Test {
protected:
    PlatformServiceTest()
        : server_(Settings{
              .data_dir = folder_.path(), .platform_version = "1.2", .platform_download = "http://dl/"}) {}

    test::TempFolder folder_;
    Server server_;
    httplib::Client client_{server_.url().substr(0, server_.url().size() - 1)};
};

/// A server that is started again on its folder, as after a crash.
class Publication : public testing::Test {
protected:
    Publication() { Restart(); }

    void Restart() {
        server_.reset();
        server_.emplace(Settings{.data_dir = folder_.path()});
    }

    std::string Get(const std::string& name) {
        httplib::Client client(server_->url().substr(0, server_->url().size() - 1));
        const auto reply = client.Get("/assets/android/" + name);
        return reply && reply->status == 200 ? reply->body : "";
    }

    /// The list's first record, and whether the package it names is the one that the server serves.
    std::pair<Json, bool> FirstRecord() {
        const Json record = Json::parse(Get("glimmock_files.data"))[0];
        const std::string bytes = Get(record["name"]);
        return {record, record["crc"] == engine::io::Crc32(bytes) && record["length"] == bytes.size()};
    }

    test::TempFolder folder_;
    std::optional<Server> server_;
};

TEST_F(PlatformServiceTest, TheVersionServiceNamesTheCurrentVersionAndRefusesWhatNamesNoPlatform) {
    const auto reply = client_.Post("/getplatformversion", R"({"platform": "0"})", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(
        reply->body,
        R"({"status":"100","message":[{"platformid":1,"versions":"1.2","Downloadaddress":"http://dl/"}]})");
    for (const char* body : {"{}", "not json", "[]"}) {
        const auto refused = client_.Post("/getplatformversion", body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(Json::parse(refused->body)["status"], "101") << body;
    }
}

TEST_F(PlatformServiceTest, APublishedPackageReplacesItsRecordAndIsServedBeforeTheBuiltOne) {
    const auto built = client_.Get("/assets/android/glimmock_files.data");
    ASSERT_TRUE(built);
    ASSERT_EQ(built->status, 200) << "the build's packages are published from the start";
    const Json before = Json::parse(built->body);
    ASSERT_FALSE(before.empty());
    const std::string name = before[0]["name"];

    PublishPackage(server_.settings(), {"glimmock", name, 9, "new bytes", {}});
    const Json after = Json::parse(client_.Get("/assets/android/glimmock_files.data")->body);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0]["version"], 9);
    EXPECT_EQ(after[0]["length"], 9);
    EXPECT_EQ(after[0]["files"], before[0]["files"]) << "kept from the old record";
    EXPECT_NE(after[0]["crc"], before[0]["crc"]);
    EXPECT_EQ(client_.Get("/assets/android/" + name)->body, "new bytes");

    EXPECT_THROW(PublishPackage(server_.settings(), {"glimmock", "../x", 1, "x", {}}), std::invalid_argument);
    folder_.Write("assets/android/broken_files.data", "[{");
    EXPECT_THROW(PublishPackage(server_.settings(), {"broken", "y.bundle", 1, "y", {}}), std::runtime_error);
}

// A crash between the package and its list left the new package under the old list's checksum, and every
// launcher downloaded a package that failed its check until it was published again. Here the publication is
// killed for growing a file past a size limit: its list, which names many files, is larger than its package.
TEST_F(Publication, ACrashedPublicationLeavesAListAndPackagesThatAgree) {
    const auto [before, agreed] = FirstRecord();
    ASSERT_TRUE(agreed) << "the build's list and packages";
    // The server's threads stop first: one of them could hold a lock at the fork that the child then waits
    // on for ever. What the child then does, its server would do on the folder as it crashed.
    const Settings settings = server_->settings();
    server_.reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(kChildSeconds);
        const rlimit none{0, 0};
        const rlimit small{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &small);
        const std::vector<std::string> files(4000, "Assets/snow.png");
        PublishPackage(settings, {"glimmock", before["name"], 9, "new bytes", files});
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    Restart();
    const auto [after, agrees] = FirstRecord();
    EXPECT_TRUE(agrees) << after;
    EXPECT_EQ(after["version"], before["version"]) << "the publication did not happen";
    PublishPackage(server_->settings(), {"glimmock", before["name"], 9, "new bytes", {}});
    EXPECT_TRUE(FirstRecord().second);
    EXPECT_EQ(FirstRecord().first["version"], 9);
}

// A crash after the list named the new package, before it was put in place, is finished at the next start.
TEST_F(Publication, APackageThatItsListNamesIsPutInPlaceAtTheStart) {
    const std::string name = FirstRecord().first["name"];
    PublishPackage(server_->settings(), {"glimmock", name, 9, "new bytes", {}});
    server_.reset();
    const std::string published = folder_.path() + "/assets/android/";
    std::filesystem::rename(published + name, published + ".publishing/" + name);
    std::filesystem::copy_file(published + "glimmock_files.data", published + ".publishing/unnamed.bundle");
    Restart();
    const auto [record, agrees] = FirstRecord();
    EXPECT_TRUE(agrees) << record;
    EXPECT_EQ(Get(name), "new bytes");
    EXPECT_FALSE(std::filesystem::exists(published + ".publishing/unnamed.bundle")) << "named by no list";
}

}  // namespace
}  // namespace localserver
