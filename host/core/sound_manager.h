#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/audio_source.h"
#include "host/core/singleton.h"

namespace Tavrin::Sound {

/// The launcher's own audio: one player for sounds and looping background sound, one for effects. Apart
/// from the hosted game's sound.
class SoundManager : public Singleton<SoundManager> {
public:
    SoundManager();

    /// Once, mixed over what the player plays; or, looping, as the player's current clip.
    void PlaySound(const std::string& path, bool loop);
    void PlayEffectSound(const std::string& path, bool loop);
    /// Stops each player whose current clip is the one the path names.
    void StopPlay(const std::string& path);
    void StopAllPlay();
    float GetSoundVolument() const;
    float GetEffectSoundVolument() const;
    void SetSoundVolument(float volume);
    void SetEffectSoundVolument(float volume);
    /// Starts a player's current clip again when it has stopped.
    void ResumeSound();
    void ResumeEffectSound();
    void ResumeAll();

    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::AudioSource> effect;

private:
    static engine::Ref<engine::AudioSource> MakePlayer(const std::string& name);
    /// Through the resource section; none, with the reason logged, for a clip that is missing or damaged.
    static std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& path);
    static void Play(const engine::Ref<engine::AudioSource>& player, const std::string& path, bool loop);
    static void Stop(const engine::Ref<engine::AudioSource>& player);
    static void SetVolume(const engine::Ref<engine::AudioSource>& player, float volume);
    static void Resume(const engine::Ref<engine::AudioSource>& player);
};

}  // namespace Tavrin::Sound

/// The launcher's sound.
namespace Tavrin::Client::Music {

inline Sound::SoundManager& Manager() { return Sound::SoundManager::instance(); }

inline void PlaySound(const std::string& name, bool loop) { Manager().PlaySound(name, loop); }
inline void PlayEffectSound(const std::string& name, bool loop) { Manager().PlayEffectSound(name, loop); }
inline void PlayOneShort(const std::string& name) { Manager().PlaySound(name, false); }
inline void PlayOneShortEffectSound(const std::string& name) { Manager().PlayEffectSound(name, false); }
inline void Stop(const std::string& name) { Manager().StopPlay(name); }
inline void StopAll() { Manager().StopAllPlay(); }
inline float GetSoundVolument() { return Manager().GetSoundVolument(); }
inline float GetEffectSoundVolument() { return Manager().GetEffectSoundVolument(); }
inline void SetSoundVolument(float volume) { Manager().SetSoundVolument(volume); }
inline void SetEffectSoundVolument(float volume) { Manager().SetEffectSoundVolument(volume); }
inline void ResumeSound() { Manager().ResumeSound(); }
inline void ResumeEffectSound() { Manager().ResumeEffectSound(); }
inline void ResumeAll() { Manager().ResumeAll(); }

}  // namespace Tavrin::Client::Music
