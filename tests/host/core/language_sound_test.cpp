/*
 * Checks two services of the launcher through their static facades: the table that turns ids into
 * texts, and the sound manager with its two players. The language cases mostly build tables from
 * inline JSON and read them back. The sound cases install a loader that feeds engine content to
 * Client::Music, then look at the players held by SoundManager to see what a request did. Both
 * fixtures derive from HostTest, so singletons are reset before and after each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/templates.h"
#include "host/core/asset_loader.h"
#include "host/core/file_names.h"
#include "host/core/language_setting.h"
#include "host/core/sound_manager.h"
#include "tests/host/support/host_world.h"
#include "tests/support/temp_folder.h"

namespace Tavrin {
namespace {

class LanguageTest : public test::HostTest {
protected:
    // Gives null for a text that cannot be read, so a case asserts on the pointer before using it.
    static std::shared_ptr<LanguageSetting> Table(const std::string& text) {
        return LanguageSetting::CreateConfig(text);
    }
};

TEST_F(LanguageTest, TheFirstEntryOfAnIdWinsAndIdsMayBeTexts) {
    const auto table =
        Table(R"([{"id_num": 7, "language_en": "first"}, {"id_num": "7", "language_en": "second"},
                                 {"id_num": "8", "language_en": "eight", "language_cn": "八"}])");
    ASSERT_NE(table, nullptr);
    // The number 7 and the text "7" are the same id, and the earlier entry stays.
    EXPECT_EQ(table->Get(7), "first");
    EXPECT_EQ(table->Get(8), "eight");
    // An id without an entry comes back as its own digits.
    EXPECT_EQ(table->Get(42), "42");
    Client::Language::Options("language_cn");
    EXPECT_EQ(table->Get(8), "八");
    // An entry without the chosen column gives an empty text, unlike a missing id, which gives the
    // id.
    Client::Language::Options("language_fr");
    EXPECT_EQ(table->Get(8), "");
}

TEST_F(LanguageTest, ATableThatCannotBeReadLoadsAsNoneAndKeepsWhatCameFirst) {
    EXPECT_EQ(Table("[{\"id_num\": 1,"), nullptr);
    EXPECT_EQ(Table(R"({"not": "a table"})"), nullptr);
    LanguageSetting partial;
    // Entries go in one by one: id 1 is already stored when the entry without an id makes the call
    // return false.
    EXPECT_FALSE(partial.Deserialized(R"([{"id_num": 1, "language_en": "one"}, {"language_en": "no id"}])"));
    EXPECT_EQ(partial.Get(1), "one");
    const auto again = LanguageSetting::CreateConfig(partial.Serialized());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Get(1), "one");
}

TEST_F(LanguageTest, TheShippedTableServesTheFacade) {
    // This reads the table the facade finds by itself, so it depends on the content: a new text
    // for id 2 or an entry for 999 would break it.
    EXPECT_EQ(Client::Language::Get(2), "Tips");
    EXPECT_EQ(Client::Language::Get(999), "999");
}

/// Stands in for the resource section: clips and templates straight from the engine's content.
struct EngineContent : AssetLoader {
    std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path) override {
        return engine::AudioClip::Load(path);
    }
    engine::Ref<engine::Object> LoadSceneObject(const std::string& path) override {
        return &engine::Templates::Instantiate(path);
    }
    std::shared_ptr<const engine::Image> LoadTexture(const std::string&) override { return nullptr; }
    const engine::ui::SpriteArt* LoadSprite(const std::string&) override { return nullptr; }
    std::shared_ptr<TextureTask> LoadTextureAsync(const std::string&) override { return nullptr; }
    std::shared_ptr<SpriteTask> LoadSpriteAsync(const std::string&) override { return nullptr; }
};

class SoundTest : public test::HostTest {
protected:
    // The base constructor's reset has run by now, so the loader goes in after it; the destructor
    // takes it out before the base resets again.
    SoundTest() { Client::Loader::Install(std::make_shared<EngineContent>()); }
    ~SoundTest() override { Client::Loader::Install(nullptr); }
};

constexpr const char* kLoop = "ui/uisound/boss_warning";
constexpr const char* kShort = "ui/uisound/achievement";

TEST_F(SoundTest, PlayersStopByTheirCurrentClipAndResumeIt) {
    auto& music = Sound::SoundManager::instance();
    Client::Music::PlaySound(kLoop, true);
    Client::Music::PlayOneShort(kShort);
    Client::Music::PlayOneShort(kShort);
    EXPECT_EQ(music.sound->object().child_count(), 2);  // two one-shots side by side
    EXPECT_TRUE(music.sound->IsPlaying());
    Client::Music::Stop("sounds/" + std::string(kShort) + ".wav");  // a one-shot is no current clip
    EXPECT_TRUE(music.sound->IsPlaying());
    // Only the file stem is compared, so another folder still stops boss_warning.
    Client::Music::Stop("elsewhere/boss_warning.wav");
    EXPECT_FALSE(music.sound->IsPlaying());
    Client::Music::PlayEffectSound(kLoop, true);
    Client::Music::StopAll();
    EXPECT_FALSE(music.effect->IsPlaying());
    // A stopped player keeps its clip, so this also restarts the music that was stopped by name
    // further up.
    Client::Music::ResumeAll();
    EXPECT_TRUE(music.sound->IsPlaying());
    EXPECT_TRUE(music.effect->IsPlaying());
    Client::Music::SetEffectSoundVolument(0.25f);
    EXPECT_FLOAT_EQ(Client::Music::GetEffectSoundVolument(), 0.25f);
    Client::Music::PlayOneShortEffectSound(kShort);
    Client::Music::SetEffectSoundVolument(0.5f);  // a one-shot under way follows its player
    EXPECT_FLOAT_EQ(music.effect->object().children().back()->GetComponent<engine::AudioSource>()->volume,
                    0.5f);
    // A clip that cannot be loaded leaves the current one in place.
    Client::Music::PlaySound("ui/uisound/absent", true);
    EXPECT_EQ(FileStemOf(music.sound->clip()->path), "boss_warning");
}

TEST_F(SoundTest, ADamagedClipPlaysNothingAndSaysWhy) {
    const test::TempAssets assets;
    assets.Write("ui/uisound/damaged.wav", "RIFF but no more");
    auto& music = Sound::SoundManager::instance();
    Client::Music::PlaySound(kLoop, true);
    Client::Music::PlaySound("ui/uisound/damaged", true);
    Client::Music::PlayOneShortEffectSound("ui/uisound/damaged");
    EXPECT_EQ(FileStemOf(music.sound->clip()->path), "boss_warning");
    EXPECT_EQ(music.effect->object().child_count(), 0);
    // One line for each of the two requests: a failed load is reported again when it is tried
    // again.
    EXPECT_EQ(LogCount("[ERROR] ui/uisound/damaged.wav: not a WAV file"), 2);
}

TEST_F(SoundTest, WithoutTheResourceSectionNothingLoadsAndEachRequestIsCounted) {
    Client::Loader::Install(nullptr);
    // A running count, so only its growth is compared: one for the music, one for the one-shot,
    // one for the scene object.
    const int before = Client::Loader::Unserved();
    Client::Music::PlaySound(kLoop, true);
    Client::Music::PlayOneShortEffectSound(kShort);
    EXPECT_EQ(Sound::SoundManager::instance().sound->clip(), nullptr);
    EXPECT_EQ(Sound::SoundManager::instance().effect->object().child_count(), 0);
    EXPECT_EQ(Client::Loader::LoadSceneObject("Resources/Wait.json"), nullptr);
    EXPECT_EQ(Client::Loader::Unserved() - before, 3);
    EXPECT_EQ(LogCount("[ERROR] no resource loader for " + std::string(kLoop)), 1);
}

}  // namespace
}  // namespace Tavrin
