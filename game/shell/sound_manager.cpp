/*
 * Plays interface sounds, positioned sounds and one looping music track through audio sources
 * added to scene objects. Overlapping and positioned sounds both go through PlayOnce, which gives
 * each its own short-lived source, while play_sound_ex and play_mus each reuse one source created
 * on first use. The two volumes are read from the device settings in Init, copied to a source when
 * it starts, and written back by SetVolume.
 */
#include "game/shell/sound_manager.h"

#include <cmath>

#include "engine/io/device.h"

namespace game {
namespace {

using engine::AudioSource;

constexpr std::string_view kMusicSetting = "Drumlin_mus";
constexpr std::string_view kSoundSetting = "Drumlin_sound";
/// How long a one-shot source outlives its clip.
constexpr float kLingerSeconds = 1;
constexpr float kNearestDistance = 2;
constexpr float kFarthestDistance = 12;

engine::io::Settings& DeviceSettings() { return engine::io::Device::Current().settings(); }

/// The file can be edited by hand, so it may hold anything.
float StoredVolume(std::string_view key) {
    const float volume = DeviceSettings().GetFloat(key, 1);
    // NaN is tested apart and reads as full volume; otherwise a stored 3 becomes 1 and a stored -1
    // becomes 0.
    return std::isnan(volume) ? 1 : engine::Clamp01(volume);
}

/// In single precision: as a double, 0.01f falls just short of one percent.
int Percent(float volume) { return static_cast<int>(volume * 100.0f); }

Routine RemoveAfter(AudioSource& source, float seconds) {
    co_await engine::RealSeconds(seconds);
    source.Remove();
}

}  // namespace

SoundClip LoadInterfaceSound(const std::string& name) {
    return engine::AudioClip::Load("ui/uisound/" + name);
}

void SoundManager::Init() {
    musVolum = StoredVolume(kMusicSetting);
    soundVolum = StoredVolume(kSoundSetting);
}

void SoundManager::play_sound(SoundClip clip) { PlayOnce(std::move(clip), object()); }

void SoundManager::play_sound_ex(SoundClip clip) {
    if (!clip || !Is_play_eff()) return;
    if (!m_sound_source)
        m_sound_source = Object::Create("m_sound_source", object()).AddComponent<AudioSource>();
    // Set before each play, since the volume may have changed since the last one.
    m_sound_source->volume = soundVolum;
    m_sound_source->SetClip(std::move(clip));
    m_sound_source->Play();
}

void SoundManager::play_3dsound(SoundClip clip, Object& target) {
    const Ref<AudioSource> source = PlayOnce(std::move(clip), target);
    if (!source) return;
    source->spatial_blend = 1;
    source->min_distance = kNearestDistance;
    source->max_distance = kFarthestDistance;
}

// A shared handle, by value as the checks allow shared pointers; the alias hides it from them.
Ref<AudioSource> SoundManager::PlayOnce(SoundClip clip,  // NOLINT(performance-unnecessary-value-param)
                                        Object& host) {
    // Callers must expect null, which stands for a missing clip or sounds turned down below 1 %.
    if (!clip || !Is_play_eff()) return nullptr;
    AudioSource& source = host.AddComponent<AudioSource>();
    source.volume = soundVolum;
    source.SetClip(clip);
    source.Play();
    // The clip was copied into the source, not moved, because its length is still needed here. A
    // 2.5 s clip has its source removed after 3.5 s.
    source.StartRoutine(RemoveAfter(source, clip->length + kLingerSeconds));
    return source;
}

void SoundManager::play_mus(const std::string& name) {
    if (!m_play_mus) {
        m_play_mus = object().AddComponent<AudioSource>();
        m_play_mus->volume = musVolum;
        m_play_mus->loop = true;
    }
    SoundClip clip = engine::AudioClip::Read("music/" + name);
    // Leaves the current music playing and its name remembered.
    if (!clip) return;
    m_play_mus->SetClip(std::move(clip));
    m_play_mus->Play();
    m_last_mus_name = name;
}

int SoundManager::GetVolume(int index) const {
    if (index == kSound) return Percent(soundVolum);
    // The source's existence, not playback, decides: before play_mus first runs, a stored 0.4
    // reads 100, afterwards 40. An unknown index reads 100 too.
    return Percent(index == kMusic && m_play_mus ? musVolum : 1);
}

void SoundManager::SetVolume(int index, float value) {
    if (index != kMusic && index != kSound) return;
    const bool music = index == kMusic;
    (music ? musVolum : soundVolum) = value;
    // Without a source yet, only the field and the setting change; the source takes the field's
    // value when it is created.
    if (const Ref<AudioSource> source = music ? m_play_mus : m_sound_source) source->volume = value;
    DeviceSettings().SetFloat(music ? kMusicSetting : kSoundSetting, value);
}

}  // namespace game
