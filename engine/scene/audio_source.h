#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/scene/audio_clip.h"

namespace engine {

/// Marks where positional sounds are heard from.
class AudioListener : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioListener";

    /// The first running listener, or none.
    static Ref<AudioListener> Current();
};

/// Plays a clip. It keeps real time by itself, so it behaves the same with no sound device.
class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    /// From the beginning. Does nothing without a clip, or while disabled or inactive, which also stop it.
    void Play();
    void Stop() { playback_id_ = 0; }
    bool IsPlaying() const;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Stops what is playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    /// How loud it is in the left and right ear, 0..1. With no listener it is heard from where it is.
    Vec2 Gains(const AudioListener* listener) const;
    /// Higher for every later Play of any source, and 0 once stopped.
    std::uint64_t playback_id() const { return playback_id_; }

    void Load(const Data& data) override;
    void Remap(const CloneMap&) override { Stop(); }

    float volume = 1;
    bool loop = false;
    bool play_on_enable = false;
    float spatial_blend = 0;  ///< 1 is fully positional.
    /// Full volume up to the first; beyond, it halves as the distance doubles, and is gone at the second.
    float min_distance = 2;
    float max_distance = 12;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    std::shared_ptr<const AudioClip> clip_;
    std::uint64_t playback_id_ = 0;
    double started_ = 0;
};

}  // namespace engine
