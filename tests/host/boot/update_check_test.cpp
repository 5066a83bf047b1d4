/*
 * Drives the check and the update of one module's packages end to end against a test server.
 * Publish puts a package and its list entry on the server, a check compares that published list
 * with the stored avatars_files.data, and an update downloads the records a check returned and
 * rewrites the stored list. A check must finish before its records are read, and a few steps must
 * pass before the next check starts, or the same task would come back.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "host/boot/client_resource.h"
#include "tests/host/boot/boot_world.h"

namespace Tavrin::Resource {
namespace {

using test::FailureOf;

class UpdateCheckTest : public test::BootWorld {
protected:
    // Expects success, so tests of a failing check call CheckUpdateAssetList themselves. Names
    // keep the order of the result, duplicates included.
    std::vector<std::string> Check() {
        const auto task = Client::Resource::CheckUpdateAssetList(kModule);
        Finish(task);
        EXPECT_TRUE(task->EnsureExecutedSuccessful());
        std::vector<std::string> names;
        for (const auto& record : task->result()) names.push_back(record->name);
        Step(5);  // A check of the module stays registered for a moment after it completes.
        return names;
    }
    // Runs its own check first, so no call of Check is needed before it. The returned update may
    // have failed; the caller asks EnsureExecutedSuccessful.
    std::shared_ptr<UpdateResourceRunnable> Update() {
        const auto check = Client::Resource::CheckUpdateAssetList(kModule);
        Finish(check);
        const auto records = check->result();
        const auto update = Client::Resource::UpdateModuleAssetList(records);
        Finish(update);
        Step(5);
        return update;
    }
    std::vector<PackageInfo::Ptr> StoredList() { return ParsePackageList(Stored("avatars_files.data")); }
    /// Downloads complete in any order, and a first list follows it.
    std::uint32_t StoredVersion(const std::string& name) {
        // The first record of that name wins. Published versions here start at 1, so 0 can only
        // mean that the name is not listed.
        for (const auto& record : StoredList())
            if (record->name == name) return record->version;
        return 0;
    }
};

TEST_F(UpdateCheckTest, AFirstStartTakesEverythingAndANewerPackageAloneComesLater) {
    const std::string body = Publish("body.bundle", 1, {{"Assets/Avatar/body.json", "{}"}});
    Publish("hair.bundle", 1, {{"Assets/Avatar/hair.json", "{}"}});
    EXPECT_EQ(Check(), (std::vector<std::string>{"body.bundle", "hair.bundle"}));

    std::vector<float> progress;
    const auto check = Client::Resource::CheckUpdateAssetList(kModule);
    EXPECT_EQ(Client::Resource::CheckUpdateAssetList(kModule), check) << "one check of a module at a time";
    Finish(check);
    const auto records = check->result();
    Step(5);
    const auto update = Client::Resource::UpdateModuleAssetList(records);
    update->ListenerProgres([&](float value) { progress.push_back(value); });
    Finish(update);
    EXPECT_TRUE(update->EnsureExecutedSuccessful());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(Stored("body.bundle"), body);
    EXPECT_EQ(StoredList().size(), 2u);
    for (const auto& record : StoredList()) {
        if (record->name == "body.bundle") {
            // The stored crc covers the bytes of the whole package file, which Publish returned as
            // body.
            EXPECT_EQ(record->crc, Crc32({body.begin(), body.end()}));
        }
    }
    Step(5);
    EXPECT_TRUE(Check().empty());

    // Which package comes first depends on which download ended first, so the test remembers the
    // name found instead of assuming one.
    const std::string order = StoredList()[0]->name;
    const std::string newer = Publish("hair.bundle", 2, {{"Assets/Avatar/hair.json", R"({"long": true})"}});
    EXPECT_EQ(Check(), (std::vector<std::string>{"hair.bundle"}));
    Update();
    EXPECT_EQ(Stored("hair.bundle"), newer);
    ASSERT_EQ(StoredList().size(), 2u);
    EXPECT_EQ(StoredVersion("hair.bundle"), 2u);
    EXPECT_EQ(StoredList()[0]->name, order) << "replaced in place";
    EXPECT_TRUE(Check().empty());
}

TEST_F(UpdateCheckTest, OnlyVersionAndCrcCount) {
    Publish("body.bundle", 1, {{"Assets/Avatar/body.json", "{}"}});
    Update();
    auto list = StoredList();
    // Length and file table now differ from the published record while version and crc still
    // agree, so the check has nothing to offer.
    list[0]->length += 100;
    list[0]->files.reset();
    const std::string text = SerializePackageList(list);
    Client::File::WriterData("avatars_files.data", {text.begin(), text.end()});
    EXPECT_TRUE(Check().empty());
}

TEST_F(UpdateCheckTest, APackageThatFailsToArriveIsOfferedAgain) {
    Publish("body.bundle", 1, {{"Assets/Avatar/body.json", "{}"}});
    Publish("hair.bundle", 1, {{"Assets/Avatar/hair.json", "{}"}});
    Update();
    Publish("body.bundle", 2, {{"Assets/Avatar/body.json", "[1]"}});
    Publish("hair.bundle", 2, {{"Assets/Avatar/hair.json", "[2]"}});
    // Removed after publishing, so the list promises version 2 of hair while its bytes cannot be
    // fetched.
    std::filesystem::remove(server_->settings().data_dir + "/assets/android/hair.bundle");
    // The built packages know no hair either: the download fails after its attempts.
    const auto update = Update();
    EXPECT_FALSE(update->EnsureExecutedSuccessful());
    // One failed package does not hold back the others: body is recorded at version 2 although the
    // update as a whole failed.
    EXPECT_EQ(StoredVersion("body.bundle"), 2u);
    EXPECT_EQ(StoredVersion("hair.bundle"), 1u) << "the old record stays";
    // Hair is still stored as version 1 against the published 2, so the next check returns it
    // alone.
    EXPECT_EQ(Check(), (std::vector<std::string>{"hair.bundle"}));
}

TEST_F(UpdateCheckTest, AStoredListThatDoesNotParseUpdatesNothing) {
    Publish("body.bundle", 1, {{"Assets/Avatar/body.json", "{}"}});
    Client::File::WriterData("avatars_files.data", {'[', '{'});
    // The check itself succeeds with an empty result. A list that was never stored is different:
    // there everything is offered, as on a first start.
    EXPECT_TRUE(Check().empty());
    EXPECT_EQ(windows_->toasts, std::vector<std::string>{"读取文件列表失败！"});
}

TEST_F(UpdateCheckTest, APublishedListThatIsMalformedOrAbsentFailsTheCheckAndKeepsTheStore) {
    Publish("body.bundle", 1, {{"Assets/Avatar/body.json", "{}"}});
    Update();
    const std::string before = Stored("avatars_files.data");
    // The first text breaks off inside the JSON; the second is valid JSON, but its record has
    // nothing except a name. Both must fail the check.
    for (const std::string& list : std::vector<std::string>{"[{\"name\":", R"([{"name":"a"}])"}) {
        engine::io::WriteFile(server_->settings().data_dir + "/assets/android/avatars_files.data", list);
        const auto check = Client::Resource::CheckUpdateAssetList(kModule);
        Finish(check);
        EXPECT_FALSE(check->EnsureExecutedSuccessful()) << list;
        EXPECT_TRUE(check->result().empty());
        Step(5);
    }
    // With no server the list cannot be fetched at all, which must fail the check just as a
    // malformed list does.
    server_.reset();
    const auto down = Client::Resource::CheckUpdateAssetList(kModule);
    Finish(down);
    EXPECT_FALSE(down->EnsureExecutedSuccessful());
    EXPECT_EQ(Stored("avatars_files.data"), before);
}

TEST_F(UpdateCheckTest, APackageNamedTwiceIsCheckedAndUpdatedLikeAnyOther) {
    Publish("body.bundle", 1, {{"Assets/Avatar/body.json", "{}"}});
    Publish("hair.bundle", 1, {{"Assets/Avatar/hair.json", "{}"}});
    const std::string published = server_->settings().data_dir + "/assets/android/avatars_files.data";
    auto list = nlohmann::json::parse(engine::io::ReadFile(published));
    // The published list now reads x, y, x, and the check keeps all three entries in that order.
    list.push_back(list[0]);
    engine::io::WriteFile(published, list.dump());
    const std::string twice = list[0]["name"];

    const auto names = Check();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], twice);
    EXPECT_TRUE(Update()->EnsureExecutedSuccessful());
    std::vector<std::string> stored;
    for (const auto& record : StoredList()) stored.push_back(record->name);
    // The update folds the two entries into one record, so each name is stored once.
    EXPECT_THAT(stored, testing::UnorderedElementsAre("body.bundle", "hair.bundle"));
    EXPECT_TRUE(Check().empty());

    // A stored list that names it twice has both records replaced, so that no stale twin is loaded later.
    auto kept = StoredList();
    // Entries 0 and 2 share one record object here, but serializing writes it out as two separate
    // records.
    kept.push_back(kept[0]);
    const std::string text = SerializePackageList(kept);
    Client::File::WriterData("avatars_files.data", {text.begin(), text.end()});
    Publish(kept[0]->name, 2, {{"Assets/Avatar/new.json", "{}"}});
    Update();
    // The count stays 3 because replacing neither merges nor drops stored records; both positions
    // holding the name move to version 2.
    ASSERT_EQ(StoredList().size(), 3u);
    EXPECT_EQ(StoredList()[0]->version, 2u);
    EXPECT_EQ(StoredList()[2]->version, 2u);
}

TEST_F(UpdateCheckTest, TheSizeIsInMegabytesTruncatedToHundredths) {
    auto task = std::make_shared<CheckUpdateRunnable>();
    EXPECT_EQ(task->GetUpdateLength(), 0.0f);
    // 5,000,000 / 1,048,576 is 4.768, which is cut to 4.76 where rounding would give 4.77. One
    // byte short of a megabyte is 0.99, not 1.
    for (const auto& [bytes, megabytes] :
         {std::pair{5'000'000, 4.76f}, {1'048'575, 0.99f}, {1'048'576, 1.0f}}) {
        auto record = std::make_shared<PackageInfo>();
        record->length = bytes;
        task->result() = {record};
        EXPECT_FLOAT_EQ(task->GetUpdateLength(), megabytes) << bytes;
    }
}

}  // namespace
}  // namespace Tavrin::Resource
