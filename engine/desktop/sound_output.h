#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/scene/audio_source.h"

struct Mix_Chunk;

namespace engine::desktop {

/// Makes the world's audio sources heard.
class SoundOutput {
public:
    /// With no sound device it logs one line and stays silent.
    SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    ~SoundOutput();

    /// Once a frame: starts, stops and places the sounds.
    void Update();

private:
    static constexpr int kChannels = 32;

    struct Channel {
        Ref<AudioSource> source;
        std::uint64_t playback_id = 0;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>;

    void Start(AudioSource& source, Vec2 gains);
    Mix_Chunk* Decoded(const std::shared_ptr<const AudioClip>& clip);

    bool open_ = false;
    std::array<Channel, kChannels> channels_;
    std::unordered_map<std::shared_ptr<const AudioClip>, Chunk> chunks_;
    std::uint64_t newest_playback_id_ = 0;
};

}  // namespace engine::desktop
