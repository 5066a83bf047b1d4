#pragma once

#include <memory>
#include <string>

#include "engine/scene/audio_source.h"
#include "game/shell/singleton.h"

namespace game {

using SoundClip = std::shared_ptr<const engine::AudioClip>;

/// "ui/uisound/" + name, or none.
SoundClip LoadInterfaceSound(const std::string& name);

/// Plays music and sounds, and keeps the player's two volumes in the device settings. A missing clip plays
/// nothing.
class SoundManager : public SceneSingleton<SoundManager> {
public:
    /// The `index` of a volume.
    enum Channel { kMusic, kSound };

    /// Over whatever else is playing.
    void play_sound(SoundClip clip);
    /// Cuts off the last sound played this way.
    void play_sound_ex(SoundClip clip);
    /// From where the target is.
    void play_3dsound(SoundClip clip, Object& target);
    /// Loops "music/" + name from its beginning.
    void play_mus(const std::string& name);

    /// In whole percent. The music reads 100 until some has been asked for.
    int GetVolume(int index) const;
    /// From 0 to 1. Sounds already playing over each other keep their volume.
    void SetVolume(int index, float value);
    /// False below 1 %, where sounds are not played at all.
    bool Is_play_eff() const { return GetVolume(kSound) > 0; }

    /// The music last started.
    const std::string& last_music() const { return m_last_mus_name; }

private:
    void Init() override;
    Ref<engine::AudioSource> PlayOnce(SoundClip clip, Object& host);

    Ref<engine::AudioSource> m_sound_source;
    Ref<engine::AudioSource> m_play_mus;
    std::string m_last_mus_name;
    float musVolum = 1;
    float soundVolum = 1;
};

}  // namespace game
