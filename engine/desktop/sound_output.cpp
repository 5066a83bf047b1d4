/*
 * Plays the world's audio sources through the mixer, matching channels to sources by playback id.
 * Each update first adjusts or halts what is playing, then drops unused decoded clips, and last
 * starts playbacks newer than the newest id seen, so that halted channels are free for them.
 * Without a device, updates do nothing.
 */
#include "engine/desktop/sound_output.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::desktop {
namespace {

/// That of our own sounds, which then load without resampling.
constexpr int kSampleRate = 22050;
// At 22050 frames a second, one buffer lasts about 23 ms.
constexpr int kBufferFrames = 512;

/// With no sound card, ALSA would fill the terminal with its search for one.
void QuietenAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    struct Quiet {
        static void Ignore(const char*, int, const char*, int, const char*, ...) {}
    };
    if (void* const set_handler = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")) {
        reinterpret_cast<int (*)(Handler)>(set_handler)(Quiet::Ignore);
    }
}

void SetGains(int channel, Vec2 gains) {
    // Gains run from 0 to 1: 0.5 becomes level 128.
    const glm::ivec2 levels = glm::round(gains * static_cast<float>(UINT8_MAX));
    Mix_SetPanning(channel, static_cast<Uint8>(levels[0]), static_cast<Uint8>(levels[1]));
}

}  // namespace

SoundOutput::SoundOutput() {
    QuietenAlsa();
    open_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
            Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) == 0;
    if (open_) {
        Mix_AllocateChannels(kChannels);
    } else {
        Log::Warning("Playing without sound: {}", SDL_GetError());
    }
}

SoundOutput::~SoundOutput() {
    // Freeing a chunk halts the channels that play it, so this comes before the mixer closes.
    chunks_.clear();
    if (open_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Update() {
    if (!open_) return;
    const Ref<AudioListener> listener = AudioListener::Current();
    // A sound that merely ran out is left to the device, whose clock lags a little behind the world's.
    for (int index = 0; index < kChannels; ++index) {
        const Channel& channel = channels_[index];
        if (!Mix_Playing(index)) continue;
        if (channel.source && channel.source->playback_id() == channel.playback_id) {
            SetGains(index, channel.source->Gains(listener.get()));
        } else {
            Mix_HaltChannel(index);
        }
    }

    // A clip that only its decoded sound holds, as a track that was followed by another, is let go.
    std::erase_if(chunks_, [](const auto& entry) { return entry.first.use_count() == 1; });

    // Fixed before the loop, as sources may come in any order: with 3 seen, meeting id 5 first
    // must not make id 4 look old.
    const std::uint64_t already_started = newest_playback_id_;
    for (const Ref<AudioSource>& source : World::Current().FindComponents<AudioSource>()) {
        if (source->playback_id() <= already_started) continue;
        newest_playback_id_ = std::max(newest_playback_id_, source->playback_id());
        const Vec2 gains = source->Gains(listener.get());
        // A silent loop still takes a channel, as it may become audible later; a silent one-shot
        // is passed over for good, its id already counted as seen.
        if (source->loop || gains != Vec2(0)) Start(*source, gains);
    }
}

void SoundOutput::Start(AudioSource& source, Vec2 gains) {
    Mix_Chunk* const chunk = Decoded(source.clip());
    const int index = Mix_GroupAvailable(-1);
    if (!chunk || index < 0) return;
    // Set before playing, so that the first samples don't sound at the levels of the channel's
    // previous sound.
    SetGains(index, gains);
    Mix_PlayChannel(index, chunk, source.loop ? -1 : 0);
    channels_[index] = {source, source.playback_id()};
}

Mix_Chunk* SoundOutput::Decoded(const std::shared_ptr<const AudioClip>& clip) {
    // The key shares ownership of the clip, which is why a use count of 1 in `Update` means nobody
    // else holds it. A failed load stays as a null entry, so it isn't retried or logged at every
    // start.
    const auto [entry, is_new] = chunks_.try_emplace(clip, nullptr, Mix_FreeChunk);
    if (is_new) {
        entry->second.reset(
            Mix_LoadWAV_RW(clip->wav.empty() && !clip->file.empty()
                               ? SDL_RWFromFile(clip->file.c_str(), "rb")
                               : SDL_RWFromConstMem(clip->wav.data(), static_cast<int>(clip->wav.size())),
                           1));
        if (!entry->second) Log::Error("{}.wav cannot be played: {}", clip->path, SDL_GetError());
    }
    return entry->second.get();
}

}  // namespace engine::desktop
