/*
 * Tracks playback with an id and a clock, and works out how loud the source is in each ear. Play
 * stamps both, Stop clears the id alone, and IsPlaying compares the time since the start with the
 * clip's length. Gains uses only settings and positions, so it answers whether or not a clip
 * plays.
 */
#include "engine/scene/audio_source.h"

#include <algorithm>

#include "engine/core/data.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

/// The last share of the range, over which a sound fades out altogether.
constexpr float kFadeOutShare = 0.25f;
constexpr float kWidestPan = 0.7f;

}  // namespace

Ref<AudioListener> AudioListener::Current() {
    for (const Ref<AudioListener>& listener : World::Current().FindComponents<AudioListener>()) {
        if (listener->IsRunning()) return listener;
    }
    return nullptr;
}

void AudioSource::Play() {
    // Shared by all sources and raised before use, so the first id is 1 and 0 is left to mean
    // stopped.
    static std::uint64_t last_playback_id = 0;
    if (!clip_ || !IsRunning()) return;
    playback_id_ = ++last_playback_id;
    started_ = Time::real_now();
}

bool AudioSource::IsPlaying() const {
    // A clip that runs out leaves its id set, so the clock has to decide unless it loops.
    return playback_id_ != 0 && (loop || Time::real_now() - started_ < clip_->length);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

Vec2 AudioSource::Gains(const AudioListener* listener) const {
    Vec2 positional(1);
    if (listener && spatial_blend > 0) {
        const Vec3 offset =
            listener->object().DirectionToLocal(object().position() - listener->object().position());
        const float distance = glm::length(offset);
        if (distance >= max_distance) {
            positional = Vec2(0);
        } else if (distance > min_distance) {
            // Stays 1 until the last quarter of the range: with a maximum of 12 it starts to fall
            // at 9.
            const float fade = Clamp01((1 - distance / max_distance) / kFadeOutShare);
            const float pan = kWidestPan * offset.x / distance * (1 - min_distance / distance);
            // The far ear is turned down and the near one capped at 1. At distance 4 directly to
            // the right, with a range of 2 to 12, pan is 0.35 and the gains are 0.325 and 0.5.
            positional = glm::min(Vec2(1 - pan, 1 + pan), 1.0f) * fade * min_distance / distance;
        }
    }
    return Lerp(Vec2(1), positional, spatial_blend) * Clamp01(volume);
}

void AudioSource::Load(const Data& data) {
    if (const Data path = data["clip"]) {
        path.Refer("sound", path.As<std::string>());
        clip_ = AudioClip::Load(path.As<std::string>());
        // Set before the read below, so that naming a clip makes it play on enabling unless the
        // data says otherwise.
        play_on_enable = true;
    }
    data.Read("play_on_enable", play_on_enable);
    data.Read("volume", volume);
    data.Read("loop", loop);
    data.Read("spatial_blend", spatial_blend);
    data.Read("min_distance", min_distance);
    data.Read("max_distance", max_distance);
}

void AudioSource::OnEnable() {
    if (play_on_enable) Play();
}

}  // namespace engine
