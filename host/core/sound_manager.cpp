/*
 * Plays audio through two long-lived players, one for sounds and one for effects, that share the
 * same static helpers. A looping clip becomes the player's current clip, while a one-time clip
 * gets a temporary child object with its own source, so several can overlap. Stopping and volume
 * changes therefore cover the player and its children, whereas resuming and matching by path look
 * at the current clip alone.
 */
#include "host/core/sound_manager.h"

#include "host/core/asset_loader.h"
#include "host/core/client_console.h"
#include "host/core/config.h"
#include "host/core/file_names.h"

namespace Tavrin::Sound {
namespace {

/// Where a one-shot sound plays: a child of its player, gone when the clip ends.
constexpr const char* kOneShot = "OneShot";

}  // namespace

SoundManager::SoundManager() : sound(MakePlayer("SoundPlayer")), effect(MakePlayer("EffectSoundPlayer")) {}

engine::Ref<engine::AudioSource> SoundManager::MakePlayer(const std::string& name) {
    engine::Object& holder = engine::Object::Create(name);
    holder.KeepAcrossScenes();
    return &holder.AddComponent<engine::AudioSource>();
}

std::shared_ptr<const engine::AudioClip> SoundManager::LoadClip(const std::string& path) {
    // A failed load ends here as a logged null, so a bad clip means silence for the caller and not
    // an exception.
    try {
        return Client::Loader::LoadAudioClip(path);
    } catch (const std::exception& failure) {
        Client::Console::WriteError(std::string(failure.what()));
        return nullptr;
    }
}

void SoundManager::Play(const engine::Ref<engine::AudioSource>& player, const std::string& path, bool loop) {
    const auto clip = LoadClip(path);
    // Returning before anything is touched leaves the player's current clip as it was when the new
    // one cannot be loaded.
    if (!clip || !player) return;
    if (!loop) {
        engine::Object& shot = engine::Object::Create(kOneShot, &player->object());
        auto& source = shot.AddComponent<engine::AudioSource>();
        // The child has a source of its own, so it must be given the player's volume at the start;
        // SetVolume passes on later changes.
        source.volume = player->volume;
        source.SetClip(clip);
        source.Play();
        shot.DestroyAfter(clip->length);
        return;
    }
    // Once looping, a player keeps looping whatever it later starts.
    player->loop = true;
    player->SetClip(clip);
    player->Play();
}

void SoundManager::Stop(const engine::Ref<engine::AudioSource>& player) {
    if (!player) return;
    // Stopping the player's source does not reach the sources on its children, so those are
    // destroyed one by one.
    player->Stop();
    for (const auto& shot : player->object().children())
        if (shot->name() == kOneShot) shot->Destroy();
}

void SoundManager::SetVolume(const engine::Ref<engine::AudioSource>& player, float volume) {
    player->volume = volume;
    // A one-shot sound is the player's too, and follows its volume while it plays.
    for (const auto& shot : player->object().children()) {
        // Children with other names are left alone, because the name is what marks a one-shot
        // sound.
        if (shot->name() != kOneShot) continue;
        if (auto source = shot->GetComponent<engine::AudioSource>()) source->volume = volume;
    }
}

void SoundManager::Resume(const engine::Ref<engine::AudioSource>& player) {
    // Play never puts a one-shot clip into the player itself, so this restarts the looping clip
    // and does not bring back one-shots.
    if (player && player->clip() && !player->IsPlaying()) player->Play();
}

void SoundManager::PlaySound(const std::string& path, bool loop) { Play(sound, path, loop); }
void SoundManager::PlayEffectSound(const std::string& path, bool loop) { Play(effect, path, loop); }

void SoundManager::StopPlay(const std::string& path) {
    // Both sides go through FileStemOf, so its results are compared and not the full paths. A
    // match stops the whole player, its one-shots included, and both players stop if both hold the
    // clip; a clip playing only as a one-shot is not found.
    const std::string name = FileStemOf(path);
    for (const auto& player : {sound, effect})
        if (player && player->clip() && FileStemOf(player->clip()->path) == name) Stop(player);
}

void SoundManager::StopAllPlay() {
    Stop(sound);
    Stop(effect);
}

float SoundManager::GetSoundVolument() const { return sound->volume; }
float SoundManager::GetEffectSoundVolument() const { return effect->volume; }
void SoundManager::SetSoundVolument(float volume) { SetVolume(sound, volume); }
void SoundManager::SetEffectSoundVolument(float volume) { SetVolume(effect, volume); }
void SoundManager::ResumeSound() { Resume(sound); }
void SoundManager::ResumeEffectSound() { Resume(effect); }

void SoundManager::ResumeAll() {
    ResumeSound();
    ResumeEffectSound();
}

}  // namespace Tavrin::Sound
