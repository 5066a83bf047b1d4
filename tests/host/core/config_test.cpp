/*
 * Covers the configuration and the small services around it: loading options, building addresses
 * and local paths from them, configurations kept in the file store, the idle cache, named data,
 * and value holders with arithmetic. ConfigTest puts the device on a temporary folder of its own,
 * so files written by a test stay there. Several tests alter the shared AppConfig instance, and
 * must do so before asking for a path or address derived from it. The holder tests need no host
 * and use no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/io/device.h"
#include "host/core/app_config.h"
#include "host/core/client_cache.h"
#include "host/core/client_file.h"
#include "host/core/string_extension.h"
#include "host/core/varable.h"
#include "tests/host/support/host_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin {
namespace {

class ConfigTest : public test::HostTest {
protected:
    test::TempFolder data_;
    // Must stay declared after data_: members are built in declaration order and this one reads
    // data_.path(). Destruction runs in reverse, so the folder outlives the device.
    engine::io::Device device_{{.data_dir = data_.path()}};
};

TEST_F(ConfigTest, TheShippedConfigurationLoadsOnFirstUse) {
    const auto config = AppConfig::instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config, AppConfig::instance());
    EXPECT_EQ(config->vfsOptions.packageExt, ".data");
    EXPECT_EQ(AppConfig::GetModuleFileListName("hall"), "hall_files.data");
    // Given an object, the list name is built from the object's name.
    EXPECT_EQ(AppConfig::GetModuleFileListName(engine::Object::Create("lobby")), "lobby_files.data");
    EXPECT_FLOAT_EQ(AppConfig::GetAssetCacheTime(), 60);
}

TEST_F(ConfigTest, AddressesComeFromTheFirstEnabledEntry) {
    auto config = std::make_shared<AppConfig>();
    // The disabled entry stands first under the same name, so a lookup by name alone would return
    // the wrong address.
    config->addressOptions.addressDatas = {{false, "webapi", "http://off"}, {true, "webapi", "http://on"}};
    config->hotfixOptions.AssetsUrl = {{false, "cdn", "http://a"}, {true, "cdn", "http://b"}};
    // The test keeps its own pointer to the installed configuration, so clearing AssetsUrl further
    // down takes effect at once.
    AppConfig::_instance = config;
    EXPECT_EQ(AppConfig::GetServiceAddress("webapi"), "http://on");
    EXPECT_EQ(AppConfig::GetHotfixAssetPath("pack.data"), "http://b/android/pack.data");
    EXPECT_THROW(AppConfig::GetServiceAddress("absent"), std::invalid_argument);
    config->hotfixOptions.AssetsUrl.clear();
    EXPECT_THROW(AppConfig::GetHotfixAssetPath("pack.data"), std::out_of_range);
}

TEST_F(ConfigTest, LocalFilesAreNamedByTheDigestOfTheirName) {
    // The bucket name is a directory in the local path, so it has to be set before the path is
    // asked for.
    AppConfig::instance()->gameOptions.bucket_name = "bucket";
    const std::string path = AppConfig::GetLocalFilePath("vfs.ini");
    EXPECT_EQ(path, data_.path() + "/bucket/android/" + StringExtension::GetMd5("vfs.ini") + ".data");
    EXPECT_EQ(AppConfig::GetLocalFilePath("vfs.ini"), path);
    // Nothing has been written yet, so the directory is there from asking for the path alone.
    EXPECT_TRUE(std::filesystem::is_directory(data_.path() + "/bucket/android"));
}

TEST_F(ConfigTest, AMalformedOrMissingConfigurationLoadsAsNone) {
    EXPECT_EQ(AppConfig::CreateConfig(std::string("{broken")), nullptr);
    EXPECT_EQ(AppConfig::CreateConfig(std::nullopt), nullptr);
    const auto partial = AppConfig::CreateConfig(std::string(R"({"vfsOptions":{"packageExt":".pak"}})"));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->vfsOptions.packageExt, ".pak");
    // An option the text leaves out keeps its default, even when its section is present.
    EXPECT_EQ(partial->vfsOptions.VFSFileCount, 20);
}

TEST_F(ConfigTest, AWholeNumberOptionIsCutButOneItCannotHoldLoadsAsNone) {
    // Fractions are cut toward zero: 59.9 gives 59 and -2.5 gives -2. 4294967297 is 2^32 + 1, so
    // it wraps to 1 in 32 bits.
    const auto cut = AppConfig::CreateConfig(std::string(
        R"({"gameOptions":{"frameCount":59.9},"vfsOptions":{"VFSFileCount":-2.5,"VFSSingleFileSize":4294967297}})"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->gameOptions.frameCount, 59);
    EXPECT_EQ(cut->vfsOptions.VFSFileCount, -2);
    EXPECT_EQ(cut->vfsOptions.VFSSingleFileSize, 1) << "a whole number wraps, as it always has";
    // The first three are floating-point values outside the 32-bit range. 2147483648.0 is just one
    // too large, but its decimal point makes it a floating value, which is refused, not wrapped.
    // The last gives a number where a section must be an object.
    for (const char* text :
         {R"({"gameOptions":{"frameCount":1e300}})", R"({"vfsOptions":{"VFSFileCount":-3e9}})",
          R"({"vfsOptions":{"VFSSingleFileSize":2147483648.0}})", R"({"vfsOptions":3})"})
        EXPECT_TRUE(AppConfig::CreateConfig(std::string(text)) == nullptr) << text;
}

// One reader serves the three structs below, since a derived object binds to StoredVolume&. A text
// without the key leaves volume as it was, 5 in a new object.
struct StoredVolume : Config<StoredVolume> {
    int volume = 5;
    friend void from_json(const nlohmann::json& json, StoredVolume& stored) {
        stored.volume = json.value("volume", stored.volume);
    }
};
struct VolumeFields : StoredVolume {
    static constexpr PathOptions kPathOptions{"Settings/volume.asset", Localtion::File};
};
struct VolumeText : StoredVolume {
    static constexpr PathOptions kPathOptions{"Settings/volume.json", Localtion::File};
};
struct VolumeOther : StoredVolume {
    static constexpr PathOptions kPathOptions{"Settings/volume.ini", Localtion::File};
};

TEST_F(ConfigTest, StoredConfigurationsComeFromTheFileStoreByFileName) {
    AppConfig::instance()->gameOptions.bucket_name = "bucket";
    EXPECT_EQ(Config<VolumeFields>::Load(), nullptr) << "not stored yet";
    // Stores under the bare file name; Load finds Settings/volume.asset as volume.asset, so the
    // directory in kPathOptions plays no part in the lookup.
    const auto store = [](const std::string& name, const std::string& text) {
        Client::File::WriterData(name, Files::Bytes(text.begin(), text.end()));
    };
    store("volume.asset", R"({"volume": 9})");
    store("volume.json", R"({"volume": 7})");
    store("volume.ini", R"({"volume": 3})");
    const auto fields = Config<VolumeFields>::Load();
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->volume, 9);
    const auto text = Config<VolumeText>::Load();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->volume, 7);
    EXPECT_EQ(Config<VolumeOther>::Load(), nullptr) << "neither an asset nor a json name";
    store("volume.asset", "{broken");
    // Load gave 9 for this type above and gives null now, so it reads the store on each call and
    // does not hand back the earlier object.
    EXPECT_EQ(Config<VolumeFields>::Load(), nullptr);
}

struct Parcel : IDatable {
    // The counter belongs to the caller and must outlive the parcel; null means that disposals are
    // not counted.
    explicit Parcel(std::string n, int* disposed = nullptr) : label(std::move(n)), disposals(disposed) {}
    std::string name() const override { return label; }
    void Dispose() override {
        if (disposals) ++*disposals;
    }
    std::string label;
    int* disposals;
};

TEST_F(ConfigTest, CachedObjectsAreDisposedOnceIdleForTheConfiguredTime) {
    int disposed = 0;
    auto first = std::make_shared<Parcel>("a", &disposed);
    Client::Cache::Enqueue(first);
    Step(1, 30);
    Client::Cache::Enqueue(std::make_shared<Parcel>("a", &disposed));  // refreshes the first
    EXPECT_EQ(DataCacheing::instance()._cacheDataList.size(), 1u);
    // The second Enqueue restarted the 60 seconds. 89 have passed since the first one but only 59
    // since the refresh, so nothing is disposed until one more second passes.
    Step(1, 59);
    EXPECT_EQ(disposed, 0);
    Step(1, 1);
    // Both parcels share the counter, so 1 means that Dispose ran once in all and not once per
    // parcel.
    EXPECT_EQ(disposed, 1);
    EXPECT_TRUE(DataCacheing::instance()._cacheDataList.empty());
}

TEST_F(ConfigTest, TakingOutLeavesTheOtherEntries) {
    for (const char* name : {"a", "b", "c"}) Client::Cache::Enqueue(std::make_shared<Parcel>(name));
    std::shared_ptr<Parcel> taken;
    EXPECT_FALSE(Client::Cache::TryDequeue("z", taken));
    EXPECT_TRUE(Client::Cache::TryDequeue(
        std::function<bool(const Parcel&)>([](const Parcel& p) { return p.label == "c"; }), taken));
    EXPECT_EQ(taken->label, "c");
    EXPECT_TRUE(Client::Cache::TryDequeue("a", taken));
    // Only b remains: c went through the predicate, a by its name, and the miss on z removed
    // nothing.
    EXPECT_EQ(DataCacheing::instance()._cacheDataList.size(), 1u);
    EXPECT_EQ(LogCount("[INFO] [DEQUEUE CACHE]c"), 1);
}

TEST_F(ConfigTest, StoredValuesAndNamedObjects) {
    EXPECT_EQ(Client::Datable::GetUserCacheData("never"), "");
    Client::Datable::UpdateUserCacheData("token", "abc");
    EXPECT_EQ(Client::Datable::GetUserCacheData("token"), "abc");
    struct Box : Instance {};
    const auto box = Client::Datable::GetDatable<Box>();
    // With no name given, the object is kept under the plain class name.
    EXPECT_EQ(box, Client::Datable::GetDatable<Box>("Box"));
    Client::Datable::Remove<Box>();
    // box still holds the removed object, so the new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(box, Client::Datable::GetDatable<Box>());
}

TEST(VarableTest, OperatorsSaturateOrWrapAndTellTheLeftHolder) {
    // Bytes stop at their limits: 300 and 256 become 255, and -10 becomes 0.
    EXPECT_EQ((ByteVarable(200) + ByteVarable(100)).GetValue(), 255);
    EXPECT_EQ((ByteVarable(10) - ByteVarable(20)).GetValue(), 0);
    EXPECT_EQ((ByteVarable(16) * ByteVarable(16)).GetValue(), 255);
    EXPECT_EQ((ByteVarable(7) / ByteVarable(2)).GetValue(), 3);
    // Plain C++ division would give -3 for this and the next line; the holder gives 0 for these
    // negative operands.
    EXPECT_EQ((IntVarable(-7) / IntVarable(2)).GetValue(), 0);
    EXPECT_EQ((IntVarable(7) / IntVarable(-2)).GetValue(), 0);
    EXPECT_EQ((IntVarable(7) / IntVarable(2)).GetValue(), 3);
    EXPECT_EQ((IntVarable(2147483647) + IntVarable(1)).GetValue(), -2147483647 - 1);
    EXPECT_EQ((IntVarable(-2147483647 - 1) / IntVarable(-1)).GetValue(), 0);
    // This quotient does not fit in 64 bits. The long holder returns the dividend, where the int
    // holder above returns 0.
    EXPECT_EQ((LongVarable(INT64_MIN) / LongVarable(-1)).GetValue(), INT64_MIN);
    EXPECT_EQ(LongVarable::test().GetValue(), 10);
    // Sums are clamped to the 32-bit integer range even for floats, while the quotient below may
    // still be infinite.
    EXPECT_EQ((FloatVarable(3.0e9f) + FloatVarable(0)).GetValue(), 2147483648.0f);
    EXPECT_EQ((FloatVarable(-3.0e9f) + FloatVarable(0)).GetValue(), -2147483648.0f);
    EXPECT_TRUE(std::isinf((FloatVarable(1) / FloatVarable(0)).GetValue()));
    EXPECT_FALSE(FloatVarable(NAN) == FloatVarable(NAN));
    // Subtracting a string removes each place where it occurs, not just the first.
    EXPECT_EQ((StringVarable("abcabc") - StringVarable("b")).GetValue(), "acac");
    StringVarable kept("abc");
    EXPECT_THROW(kept - StringVarable(""), std::invalid_argument);
    // Operators write into the left holder, so one that throws must leave its value alone.
    EXPECT_EQ(kept.GetValue(), "abc");

    IntVarable a(2), b(3);
    std::vector<int> heard;
    const Action<void(int)> note(&heard, [&heard](int v) { heard.push_back(v); });
    a.Register(note);
    a.Register(note);
    IntVarable& sum = a + b;
    EXPECT_EQ(&sum, &a);
    EXPECT_EQ(b.GetValue(), 3);
    a.Unregister(note);
    a.SetValue(5);
    a.SetValue(5);
    // Registered twice, the listener hears the sum twice. Unregister takes off one registration,
    // and SetValue tells the remaining one each time, even when 5 replaces 5: 2 + 1 + 1 calls.
    EXPECT_EQ(heard, (std::vector<int>{5, 5, 5, 5}));
}

}  // namespace
}  // namespace Tavrin
