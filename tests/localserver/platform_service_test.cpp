#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "localserver/platform_service.h"
#include "localserver/server.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

class PlatformServiceTest : public testing::Test {
protected:
    PlatformServiceTest()
        : server_(Settings{
              .data_dir = folder_.path(), .platform_version = "1.2", .platform_download = "http://dl/"}) {}

    test::TempFolder folder_;
    Server server_;
    httplib::Client client_{server_.url().substr(0, server_.url().size() - 1)};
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

}  // namespace
}  // namespace localserver
