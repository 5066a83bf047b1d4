/*
 * Tests the way of an asset from a published package to its holder: the module's list is checked,
 * its packages are downloaded into the store and loaded as bundles, and assets are then taken from
 * them by path or by file name. Each bundle counts its holders. At zero it leaves the tracked list
 * for a cache, from which it is taken back or, after its idle time, unloaded. Finished tasks stay
 * registered for a few frames, so several tests step on before they ask again. Checks on the log
 * text stand in for outcomes that no return value shows.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/desktop/image_codec.h"
#include "engine/io/zip_archive.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "host/boot/client_resource.h"
#include "host/core/asset_loader.h"
#include "host/core/client_game.h"
#include "host/core/data_cacheing.h"
#include "host/core/entity_manager.h"
#include "host/core/game_object_extension.h"
#include "host/core/language_setting.h"
#include "host/core/sound_manager.h"
#include "host/core/vfs_manager.h"
#include "localserver/platform_service.h"
#include "tests/host/boot/boot_world.h"
#include "tests/support/heap_watch.h"

namespace Tavrin::Resource {
namespace {

using test::FailureOf;

/// Packages published, downloaded into the store and preloaded, as the launcher's start leaves them.
class ResourcesTest : public test::BootWorld {
protected:
    // The start's three stages, each finished before the next: the check gives the records to
    // fetch, the update downloads them, and the preload loads the stored packages.
    void Preload() {
        const auto check = Client::Resource::CheckUpdateAssetList(kModule);
        Finish(check);
        const auto records = check->result();
        Finish(Client::Resource::UpdateModuleAssetList(records));
        const auto preload = Client::Resource::PreLoadBundle(kModule);
        Finish(preload);
        EXPECT_TRUE(preload->EnsureExecutedSuccessful());
    }
    void PublishParts() {
        Publish("skeleton.bundle", 1, {{"Assets/Avatar/skeleton.json", R"({"bones": 3})"}});
        Publish("body.bundle", 1,
                {{"Assets/Avatar/Body/body.json", R"({"mesh": "body"})"},
                 {"Assets/Avatar/Body/note.txt", "soft"}});
        // The body needs the skeleton: its record names it.
        auto list = ParsePackageList(
            engine::io::ReadFile(server_->settings().data_dir + "/assets/android/avatars_files.data"));
        // Index 1 is the body because it was published second; publishing in another order would
        // give the dependency to the wrong package. The list is changed on the server, so this has
        // to happen before the launcher checks for updates.
        list[1]->dependencies = std::vector<std::string>{"skeleton.bundle"};
        engine::io::WriteFile(server_->settings().data_dir + "/assets/android/avatars_files.data",
                              SerializePackageList(list));
    }
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        const auto task = Client::Resource::LoadAssetAsync<T>(path);
        Finish(task);
        // The result leaves with the task.
        return task->result();
    }
    // Null means that the bundle is not in the tracked list, either because it was not loaded or
    // because its last holder let go and it waits in the cache. The pointer returned keeps the
    // reference alive, so a test can compare it with a later one.
    std::shared_ptr<BundleRefrence> Tracked(const std::string& name) {
        for (const auto& reference : RefrenceManager::instance().bundles)
            if (reference->name_ == name) return reference;
        return nullptr;
    }
};

TEST_F(ResourcesTest, AModulePreloadTracksEveryPackageAndAssetsComeByPathOrStem) {
    PublishParts();
    Preload();
    ASSERT_TRUE(Tracked("skeleton.bundle"));
    // A preloaded package is tracked with no holders. It is the release of the last holder that
    // moves a bundle to the cache.
    EXPECT_EQ(Tracked("body.bundle")->refCount, 0);

    const auto note = Load<TextAsset>("Assets/Avatar/Body/note.txt");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "soft");
    // The same object comes back, but the load is still counted: two loads make two holders, and
    // two releases are needed.
    EXPECT_EQ(Load<TextAsset>("note.txt"), note) << "a shared asset is handed out as itself";
    EXPECT_EQ(Tracked("body.bundle")->refCount, 2);
    Client::Resource::Release(note);
    Client::Resource::Release(note);
    EXPECT_FALSE(Tracked("body.bundle")) << "released: waiting in the cache";
    // A step of 61 is past the cache's idle time, while the 30 used in the test of the templates
    // is still within it.
    Step(1, 61);
    EXPECT_EQ(LogCount("Unload AssetBundle:body.bundle"), 1);
}

TEST_F(ResourcesTest, PackagedConfigurationsComeFromThePackagesOnceTheyAreLoaded) {
    EXPECT_EQ(Client::Language::Get(2), "Tips") << "before: the content the packages are made of";
    // The texts are kept once read. Forgetting them makes the next Get read again, this time from
    // the package.
    LanguageSetting::Forget();
    Publish("texts.bundle", 1,
            {{"Assets/Avatar/Config/language.json", R"([{"id_num": 2, "language_en": "Packaged tips"}])"}});
    Preload();
    EXPECT_EQ(Client::Language::Get(2), "Packaged tips");
    EXPECT_FALSE(Tracked("texts.bundle")) << "the text asset is released once read";
    // Keeps the packaged text from staying behind for tests that run later in the same process.
    LanguageSetting::Forget();
}

TEST_F(ResourcesTest, TemplatesAreClonedAndReleaseThemselves) {
    PublishParts();
    Preload();
    // A JSON asset is handed out as a copy of the bundle's template, unlike the shared text asset
    // above. Two loads count two holders, but the bundle still keeps one object.
    auto first = Load<JsonAsset>("Assets/Avatar/skeleton.json");
    auto second = Load<JsonAsset>("skeleton.json");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first->instance_id(), second->instance_id());
    first->json()["bones"] = 4;
    EXPECT_EQ(second->json()["bones"], 3) << "each holder changes its own";
    const auto reference = Tracked("skeleton.bundle");
    EXPECT_EQ(reference->refCount, 2);
    EXPECT_EQ(reference->objects.size(), 1u) << "the template is loaded once";
    // The finished tasks hold the copies too. Without these steps, resetting the pointer would not
    // destroy the copy and the count would stay at 2.
    Step(5);  // The tasks let go of their results.
    // No Release is called here: destroying the copy gives up its hold, and the second one takes
    // the count to zero.
    first.reset();
    EXPECT_EQ(reference->refCount, 1);
    EXPECT_EQ(LogCount("[RELEASE ASSETS]:skeleton"), 1);
    second.reset();
    EXPECT_FALSE(Tracked("skeleton.bundle"));
    Step(1, 30);
    // A step of 30 was too short for the cache to unload the bundle. The same reference comes back
    // with its template still loaded, so nothing is read twice.
    const auto again = Load<JsonAsset>("skeleton.json");
    EXPECT_EQ(Tracked("skeleton.bundle"), reference) << "taken back from the cache within its idle time";
    EXPECT_EQ(reference->objects.size(), 1u);
}

/// A mono 16-bit WAV of silence, a tenth of a second long.
std::string SilentWav() {
    // 8000 samples a second of 2 bytes make 16000 bytes a second, and a tenth of that is 1600
    // bytes of data.
    constexpr std::uint32_t kRate = 8000, kBytesPerSecond = kRate * 2, kData = kBytesPerSecond / 10;
    std::string wav;
    // WAV numbers are little-endian, so the lowest byte goes first.
    const auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes. What remains before the samples is 4 bytes
    // for "WAVE", 24 for the format chunk and 8 for the data chunk's head: 36, or 1636 with the
    // data.
    put(36 + kData, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kRate, 4);
    put(kBytesPerSecond, 4);
    // One frame is a single mono sample of 2 bytes, and the next field gives its 16 bits.
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(kData, 4);
    wav.append(kData, '\0');
    return wav;
}

TEST_F(ResourcesTest, TheCoresSoundsAndSceneObjectsComeFromThePackages) {
    Publish("scenery.bundle", 1,
            {{"Assets/Sound/click.wav", SilentWav()},
             {"Assets/Prefab/crate.json", R"({"children": [{"name": "lid"}]})"}});
    Preload();
    Client::Music::PlaySound("Assets/Sound/click.wav", true);
    const auto& sound = Sound::SoundManager::instance().sound;
    ASSERT_TRUE(sound->clip());
    EXPECT_NEAR(sound->clip()->length, 0.1f, 1e-4);
    // Played by its whole path and stopped by its file name alone, so both must lead to the same
    // sound.
    Client::Music::Stop("click.wav");
    EXPECT_FALSE(sound->IsPlaying());

    Client::Game::Initialized();
    const auto entity = WorldExtension::NewEntity(Client::Game::CreateWorld<Tavrin::World>());
    const auto binding = EntityExtension::AddComponent<Game::TransformComponent>(
        entity, {std::string("Assets/Prefab/crate.json")});
    // The object takes its name from the file's stem and its child from the JSON, which shows that
    // the prefab was really read from the package.
    ASSERT_TRUE(binding->gameObject);
    EXPECT_EQ(binding->gameObject->name(), "crate");
    EXPECT_TRUE(binding->gameObject->Find("lid"));
    EXPECT_FALSE(Tracked("scenery.bundle")) << "what the core keeps is its own: the assets are released";
}

TEST_F(ResourcesTest, ThePicturesThatWindowsShowByPathComeFromThePackages) {
    engine::Image red(3, 2, {255, 0, 0, 255});
    Publish("pictures.bundle", 1,
            {{"Assets/UI/red.png", engine::desktop::EncodePng(red)},
             {"Assets/UI/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"/>)"},
             {"Assets/UI/torn.png", "no picture"}});
    Preload();
    engine::Object& shown = engine::Object::Create("shown");
    auto& texture = shown.AddComponent<engine::ui::Texture>();
    auto& sprite = shown.AddComponent<engine::ui::Sprite>();

    GameObjectExtension::SetTexture2D(&shown, "Assets/UI/red.png");
    ASSERT_TRUE(texture.image());
    EXPECT_EQ(texture.image()->width, 3);
    EXPECT_EQ(texture.image()->at(2, 1), red.at(2, 1));
    // Emptied first, because the red picture from above would otherwise still be there and hide
    // what the torn one gives.
    texture.SetImage(nullptr);
    GameObjectExtension::SetTexture2D(&shown, "Assets/UI/torn.png");
    EXPECT_FALSE(texture.image());
    EXPECT_EQ(LogCount("no picture at Assets/UI/torn.png"), 1);

    GameObjectExtension::SetSpriteAsync(&shown, "Assets/UI/dot.svg");
    GameObjectExtension::SetTexture2DAsync(&shown, "Assets/UI/red.png");
    ASSERT_TRUE(PumpUntil([&] { return sprite.art() && texture.image(); }));
    EXPECT_EQ(sprite.art()->size, engine::Vec2(8, 6));
    // The plain pointer stays valid after the widget lets go, because the art for a path is kept
    // for good. Loading the path again must therefore give the same address.
    const engine::ui::SpriteArt* art = sprite.art();
    sprite.SetArt(nullptr);
    GameObjectExtension::SetSprite(&shown, "Assets/UI/dot.svg");
    EXPECT_EQ(sprite.art(), art) << "one path, one sprite, for good";
    EXPECT_FALSE(Tracked("pictures.bundle")) << "what the widgets keep is their own: the assets are released";

    // No package holds these: the load completes empty, and the widget keeps what it shows.
    const int unserved = Client::Loader::Unserved();
    // The counter runs on over the whole process, so the test waits for it to rise from its
    // earlier value. There is no new picture to wait for: both widgets keep theirs.
    GameObjectExtension::SetSpriteAsync(&shown, "Assets/UI/none.svg");
    GameObjectExtension::SetTexture2DAsync(&shown, "Assets/UI/none.png");
    ASSERT_TRUE(PumpUntil([&] { return Client::Loader::Unserved() == unserved + 2; }));
    EXPECT_EQ(LogCount("no picture at Assets/UI/none.svg"), 1);
    EXPECT_EQ(LogCount("no picture at Assets/UI/none.png"), 1);
    EXPECT_EQ(sprite.art(), art);
    // A picture of another kind is no sprite: the load fails and counts nothing out of the package.
    GameObjectExtension::SetSpriteAsync(&shown, "Assets/UI/red.png");
    ASSERT_TRUE(PumpUntil([&] { return Client::Loader::Unserved() == unserved + 3; }));
    EXPECT_EQ(sprite.art(), art);
    // The failed load has brought the bundle back into the tracked list, but without a holder. A
    // count above zero here would keep the bundle loaded for good.
    const auto pictures = Tracked("pictures.bundle");
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->refCount, 0);
}

// Items and star each name two entries that differ only in extension. The type asked for and the
// extension have to pick the right one, by whole path and by file name alike.
TEST_F(ResourcesTest, AnAssetComesFromItsOwnEntryBesideOnesOfTheSameStem) {
    Publish("twins.bundle", 1,
            {{"Assets/Config/items.json", R"({"json": true})"},
             {"Assets/Config/items.txt", "plain"},
             {"Assets/UI/star.png", engine::desktop::EncodePng(engine::Image(2, 2, {0, 0, 255, 255}))},
             {"Assets/UI/star.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"/>)"}});
    Preload();
    for (const std::string path : {"Assets/Config/items.txt", "items.txt"}) {
        const auto text = Load<TextAsset>(path);
        ASSERT_TRUE(text) << path;
        EXPECT_EQ(text->text(), "plain") << path;
        Client::Resource::Release(text);
        // Lets the finished task go before the next round, so that the other spelling of the name
        // makes a load of its own.
        Step(5);
    }
    for (const std::string path : {"Assets/UI/star.svg", "star.svg"}) {
        const auto sprite = Load<SpriteAsset>(path);
        ASSERT_TRUE(sprite) << path;
        EXPECT_EQ(sprite->art()->size, engine::Vec2(8, 6)) << path;
        Client::Resource::Release(sprite);
        Step(5);
    }
    const auto json = Load<JsonAsset>("Assets/Config/items.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->json()["json"], true);
}

// The stored list's read failed outside the guard that a list which does not parse meets, so that the
// preload, and the start with it, stopped at the failure.
TEST_F(ResourcesTest, AStoredListThatCannotBeReadIsLoggedAndThePreloadGoesOn) {
    PublishParts();
    // The stages of Preload are written out here because the damage has to fall between the
    // download and the preload.
    const auto check = Client::Resource::CheckUpdateAssetList(kModule);
    Finish(check);
    Finish(Client::Resource::UpdateModuleAssetList(check->result()));
    // The containers cut short while the launcher runs, so that the store finds it only as it reads.
    for (const Files::VFSOptions& slot : Files::VFSManager::instance().optionsList())
        std::filesystem::resize_file(AppConfig::GetLocalFilePath(slot.vfsName), 0);
    // Declared outside the macro, which runs its statement in a block of its own.
    std::shared_ptr<LoadingBundleRunnable> preload;
    ASSERT_NO_THROW(preload = Client::Resource::PreLoadBundle(kModule));
    Finish(preload);
    EXPECT_TRUE(PackageInfo::packages.empty());
    EXPECT_EQ(LogCount("avatars_files.data: the container"), 2) << "by the store, and by the catalogue";
}

TEST_F(ResourcesTest, EqualRequestsShareOneTaskAndAPackageLoadsWithItsDependencies) {
    PublishParts();
    const auto check = Client::Resource::CheckUpdateAssetList(kModule);
    Finish(check);
    const auto records = check->result();
    Finish(Client::Resource::UpdateModuleAssetList(records));
    // Reads only the catalogue, so no bundle is loaded yet. The skeleton can then be there only
    // because the body's record names it.
    PackageInfo::LoadModulePackageConfig(kModule);

    const auto first = Client::Resource::LoadAssetAsync<JsonAsset>("body.json");
    // Asked again while the first load is still under way, so the same task comes back.
    EXPECT_EQ(Client::Resource::LoadAssetAsync<JsonAsset>("body.json"), first);
    Finish(first);
    ASSERT_TRUE(first->result());
    EXPECT_EQ(first->result()->json()["mesh"], "body");
    EXPECT_TRUE(Tracked("skeleton.bundle")) << "loaded with the body";
    EXPECT_EQ(AssetBundle::LoadedCount(), 2);
}

TEST_F(ResourcesTest, WhatCannotBeFoundFailsOrComesBackEmpty) {
    // Without an extension the load fails with an exception. A well-formed path that no package
    // holds, as below, ends without one and with an empty result, so callers have to tell the two
    // apart.
    const auto no_extension = Client::Resource::LoadAssetAsync<TextAsset>("Assets/Avatar/body");
    Finish(no_extension);
    EXPECT_EQ(FailureOf(no_extension->exception()), ResourceManager::kLoadFailure);
    EXPECT_EQ(LogCount("加载文件需要文件扩展名：Assets/Avatar/body"), 1);

    const auto unknown = Client::Resource::LoadAssetAsync<TextAsset>("Assets/none.txt");
    Finish(unknown);
    EXPECT_FALSE(unknown->exception());
    EXPECT_FALSE(unknown->result()) << "callers test for a result";

    // An asset on the network cannot be loaded synchronously: the call logs and returns nothing.
    EXPECT_FALSE(Client::Resource::LoadAsset<TextAsset>("http://127.0.0.1:1/x.txt"));
    EXPECT_EQ(LogCount("网络资源不能同步加载"), 1);
    // This asset was made by hand and belongs to no bundle, so releasing it only leaves a line in
    // the log.
    Client::Resource::Release(std::make_shared<TextAsset>("stray", ""));
    EXPECT_EQ(LogCount("释放资源，但是没有找到资源所引用的资源包:stray"), 1);

    const auto built_in = Client::Resource::LoadAsset<JsonAsset>("Resources/windows/MsgBox.json");
    ASSERT_TRUE(built_in) << "built-in resources are found by bare name";
    EXPECT_EQ(built_in->name(), "MsgBox");
    // Written as a try block because the message is checked as well as the type. Without an
    // exception, ADD_FAILURE reports it.
    try {
        Client::Resource::LoadAsset<JsonAsset>("Resources/windows/Missing.json");
        ADD_FAILURE() << "a built-in asset that is not there has nothing to hand out";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Value cannot be null. (Parameter 'target')");
    }
}

TEST_F(ResourcesTest, AStoredPackageIsReadSynchronously) {
    PublishParts();
    Preload();
    // Drops the bundles the preload left, so the asset has to come from the package file in the
    // store.
    RefrenceManager::instance().bundles.clear();
    const auto body = Client::Resource::LoadAsset<JsonAsset>("Assets/Avatar/Body/body.json");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->json()["mesh"], "body");
}

// A stored copy is checked against its record as a download is: one changed on the disk, even into another
// good bundle, is not what the list names.
TEST_F(ResourcesTest, AStoredPackageThatIsNotTheListedOneIsNotReadSynchronously) {
    PublishParts();
    Preload();
    RefrenceManager::instance().bundles.clear();
    // Published after the preload, so the launcher's list does not know it. Its bytes are a good
    // bundle with an asset at the very same path; only the checksum in the body's record tells it
    // from the right one.
    const std::string other =
        Publish("other.bundle", 1, {{"Assets/Avatar/Body/body.json", R"({"mesh": "other"})"}});
    Client::File::WriterData("body.bundle", {other.begin(), other.end()});
    EXPECT_FALSE(Client::Resource::LoadAsset<JsonAsset>("Assets/Avatar/Body/body.json"));
    EXPECT_THAT(log_.text(), testing::HasSubstr("fails its checksum"));
    EXPECT_FALSE(Client::File::Exists("body.bundle")) << "dropped, so that the next start downloads it";
}

TEST_F(ResourcesTest, APackageThatIsNoGoodBundleFailsTheLoadAndLeavesNothingLoaded) {
    PublishParts();
    Preload();
    RefrenceManager::instance().bundles.clear();
    // Starting from zero, the count after the failure concerns this load alone.
    ASSERT_EQ(AssetBundle::LoadedCount(), 0);
    // The stored skeleton is damaged: its checksum no longer holds.
    Client::File::WriterData("skeleton.bundle", {'P', 'K', 3, 4});
    // The damage is in the dependency, not in the package asked for. The body is loaded and then
    // has to be given up, because it may not stay without its skeleton.
    const auto task = Client::Resource::LoadAssetAsync<JsonAsset>("body.json");
    Finish(task);
    EXPECT_FALSE(task->result());
    EXPECT_FALSE(Tracked("body.bundle"));
    EXPECT_EQ(AssetBundle::LoadedCount(), 0) << "the body it did load is unloaded again";
    EXPECT_FALSE(Client::File::Exists("skeleton.bundle")) << "dropped, so that the next start downloads it";
    EXPECT_THAT(log_.text(), testing::HasSubstr("加载资源失败"));

    // Until then an equal request would be handed the failed task instead of starting a new one.
    // The server still has the good skeleton, so the new load can fetch it.
    Step(5);  // The failed load leaves the registry.
    const auto again = Client::Resource::LoadAssetAsync<JsonAsset>("body.json");
    Finish(again);
    ASSERT_TRUE(again->result()) << "a new request loads afresh, downloading what is missing";
}

TEST_F(ResourcesTest, ABundleAtAnAddressLoadsOnceAndAFailedOneSaysSo) {
    const std::string url = server_->url() + "assets/android/";
    const std::string bytes = Publish("cape.bundle", 1, {{"Assets/Cape/cape.json", R"({"red": 1})"}});
    const std::uint32_t crc = Crc32({bytes.begin(), bytes.end()});
    // An address goes past the module's list, so the caller gives the version and the checksum
    // that a record would otherwise hold.
    const auto cape =
        Client::Resource::LoadNetworkAssetAsync<JsonAsset>(url + "cape.bundle", "", nullptr, 1, crc);
    Finish(cape);
    ASSERT_TRUE(cape->result());
    EXPECT_EQ(cape->result()->json()["red"], 1);
    // The bundle is already tracked, so the shared completed task comes back and nothing is
    // downloaded.
    const auto bundle = Client::Resource::LoadNetworkBundleAsync(url + "cape.bundle", 1, crc);
    EXPECT_EQ(bundle, LoadingManager::Completed()) << "tracked already";

    const auto missing = Client::Resource::LoadNetworkBundleAsync(url + "nothing.bundle", 1, 0);
    Finish(missing);
    EXPECT_FALSE(missing->EnsureExecutedSuccessful());
    const auto wrong = Client::Resource::LoadNetworkBundleAsync(url + "cape2.bundle", 1, crc + 1);
    Publish("cape2.bundle", 1, {{"Assets/Cape/cape2.json", "{}"}});
    Finish(wrong);
    EXPECT_FALSE(wrong->EnsureExecutedSuccessful()) << "the checksum does not hold";
}

TEST_F(ResourcesTest, ADownloadThatFailsItsChecksumIsNotKeptForTheNextLoad) {
    const std::string url = server_->url() + "assets/android/";
    const std::string bytes = Publish("hood.bundle", 1, {{"Assets/Hood/hood.json", R"({"up": 1})"}});
    const std::uint32_t crc = Crc32({bytes.begin(), bytes.end()});
    const std::string served = server_->settings().data_dir + "/assets/android/hood.bundle";
    std::string damaged = bytes;
    // Changes one byte and keeps the length, so only the checksum can show the damage. CRC-32
    // catches any change confined to a single byte.
    damaged[damaged.size() / 2] ^= 0x5A;
    engine::io::WriteFile(served, damaged);
    const auto first = Client::Resource::LoadNetworkBundleAsync(url + "hood.bundle", 1, crc);
    Finish(first);
    EXPECT_FALSE(first->EnsureExecutedSuccessful());
    EXPECT_FALSE(Client::File::Exists("hood.bundle"));

    engine::io::WriteFile(served, bytes);
    Step(5);  // The failed load leaves the registry.
    // Address, version and checksum are the same as before. Had the damaged copy been stored, this
    // load could meet it again; it succeeds only with a new download.
    const auto second = Client::Resource::LoadNetworkBundleAsync(url + "hood.bundle", 1, crc);
    Finish(second);
    EXPECT_TRUE(second->EnsureExecutedSuccessful()) << "downloaded again, whole this time";
}

TEST_F(ResourcesTest, APackageListedByItsWholeAddressLoadsByItsFileName) {
    Publish("cloak.bundle", 1, {{"Assets/Cloak/cloak.txt", "grey"}});
    const std::string list_path = server_->settings().data_dir + "/assets/android/avatars_files.data";
    auto list = ParsePackageList(engine::io::ReadFile(list_path));
    // The record now has a whole address for its name, while the launcher tracks and stores the
    // package by its last part, "cloak.bundle".
    list[0]->name = server_->url() + "assets/android/cloak.bundle";
    engine::io::WriteFile(list_path, SerializePackageList(list));
    Preload();
    ASSERT_TRUE(Tracked("cloak.bundle"));

    const auto cloak = Load<TextAsset>("Assets/Cloak/cloak.txt");
    ASSERT_TRUE(cloak) << "from the bundle the preload tracked";
    EXPECT_EQ(cloak->text(), "grey");
    Client::Resource::Release(cloak);
    // Each of the three loads has to take another way. With the bundle unloaded, the synchronous
    // load must read the store, and after the second wait the asynchronous one must too.
    Step(1, 61);  // Unloaded once its idle time is up.
    const auto stored = Client::Resource::LoadAsset<TextAsset>("Assets/Cloak/cloak.txt");
    ASSERT_TRUE(stored) << "read from the store at once";
    EXPECT_EQ(stored->text(), "grey");
    Client::Resource::Release(stored);
    Step(1, 61);
    const auto again = Load<TextAsset>("Assets/Cloak/cloak.txt");
    ASSERT_TRUE(again) << "loaded afresh from the store";
    EXPECT_EQ(again->text(), "grey");
}

TEST_F(ResourcesTest, ASceneThatIsNotThereFailsItsLoadAndNoLoadIsTried) {
    const auto load = Client::Resource::LoadScene("nowhere");
    Finish(load);
    EXPECT_FALSE(load->EnsureExecutedSuccessful());
    Step(5);
    // The frame loop hears of no scene load: the test's end counts what reached it.
}

// Each package is held to the largest that a bundle may unpack to, but a list may name many: six packages of
// 255 KB, each unpacking to that largest, held 1.5 GiB once preloaded.
TEST_F(ResourcesTest, PackagesThatEachUnpackToTheLargestLoadNoFurtherThanTheBoundOfAll) {
    const std::string zeros = data_.path() + "/zeros";
    engine::io::WriteFile(zeros, "");
    // Growing the empty file fills it with zeros, so the largest entry needs no buffer of that
    // size in the test.
    std::filesystem::resize_file(zeros, AssetBundle::kLargestEntry);
    const std::string archive = data_.path() + "/bomb.zip";
    engine::io::ZipWriter writer(archive);
    std::vector<std::string> files;
    // As many of the largest entries as one bundle may hold together, so that each package stays
    // within its own limit and only the limit over all of them can stop the load.
    for (std::size_t entry = 0; entry < AssetBundle::kLargestContent / AssetBundle::kLargestEntry; ++entry) {
        files.push_back("Assets/Zeros/" + std::to_string(entry) + ".txt");
        writer.AddFile(files.back(), zeros, 0, std::size_t{1} << 20);
    }
    writer.Finish();
    const std::string bomb = engine::io::ReadFile(archive);
    constexpr int kBombs = 3;
    // If the limits change so that three packages fit, the build fails here, instead of the test
    // no longer reaching the bound.
    static_assert(kBombs * AssetBundle::kLargestContent > AssetBundle::kLargestLoaded);
    for (int each = 0; each < kBombs; ++each) {
        // Publishes the finished archive directly, because Publish would need the entries as
        // strings in memory. The same bytes serve under three names.
        localserver::PublishPackage(server_->settings(),
                                    {kModule, "bomb" + std::to_string(each) + ".bundle", 1, bomb, files});
    }
    const auto check = Client::Resource::CheckUpdateAssetList(kModule);
    Finish(check);
    Finish(Client::Resource::UpdateModuleAssetList(check->result()));

    // Started after the download, so that only what the preload allocates is measured.
    test::HeapWatch heap;
    const auto preload = Client::Resource::PreLoadBundle(kModule);
    Finish(preload);
    const std::size_t grown = heap.Stop();
    EXPECT_FALSE(preload->EnsureExecutedSuccessful());
    EXPECT_THAT(log_.text(), testing::HasSubstr("is too large beside the packages already loaded"));
    // Beside what the bundles hold, the entry being read takes more while its bytes grow.
    EXPECT_LT(grown, AssetBundle::kLargestLoaded + 2 * AssetBundle::kLargestEntry);
    EXPECT_EQ(AssetBundle::LoadedCount(), 0) << "the preload's bundles are let go together";
    EXPECT_EQ(AssetBundle::LoadedBytes(), 0u);
}

TEST(AssetBundleTest, BytesThatAreNoSafeBundleAreRefused) {
    test::TempFolder folder;
    // Makes an archive with a single entry. The files are overwritten by each call, so the bytes
    // are returned as a copy in memory.
    const auto zip = [&](const std::string& entry, const std::string& bytes) {
        const std::string source = folder.Write("source", bytes);
        engine::io::ZipWriter writer(folder.path() + "/out.zip");
        writer.AddFile(entry, source, 0);
        writer.Finish();
        const std::string archive = engine::io::ReadFile(folder.path() + "/out.zip");
        return std::vector<unsigned char>(archive.begin(), archive.end());
    };
    const auto good = zip("Assets/a.txt", "fine");
    // The good archive shows that the helper's output is accepted as such, so the refusals below
    // come from what each case changes. The bundle is dropped at the end of the statement and does
    // not count at the end.
    EXPECT_TRUE(AssetBundle::LoadFromMemory("good", good, Crc32(good))->Contains("a"));
    auto truncated = good;
    truncated.resize(good.size() / 2);
    // The second path begins with Assets but climbs two levels from there, so checking how a path
    // begins would not be enough. The over-large entry is a single byte past the limit.
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
        {"not a zip", {'h', 'e', 'l', 'l', 'o'}},
        {"empty", {}},
        {"truncated", truncated},
        {"climbs out", zip("../escape.txt", "x")},
        {"climbs out below Assets", zip("Assets/../../escape.txt", "x")},
        {"absolute", zip("/etc/escape.txt", "x")},
        {"over-large", zip("Assets/big.txt", std::string(AssetBundle::kLargestEntry + 1, 'z'))},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_THROW(AssetBundle::LoadFromMemory(what, bytes, 0), std::runtime_error) << what;
    // The bytes are those accepted above; only the expected checksum is off by one.
    EXPECT_THROW(AssetBundle::LoadFromMemory("wrong crc", good, Crc32(good) + 1), std::runtime_error);
    EXPECT_EQ(AssetBundle::LoadedCount(), 0);
}

}  // namespace
}  // namespace Tavrin::Resource
