/*
 * Converts map points to scene points and replays queued samples at a pace set by how many wait.
 * Advance shows the two oldest samples and drops the first once its time is up.
 */
#include "game/battle_view/scene/sample_track.h"

#include <algorithm>

namespace game {
namespace {

constexpr double kSampleSeconds = kFrameMs / 1000.0;

/// By the samples that wait behind the pair on show; one is the steady state.
double Pace(std::size_t waiting) {
    if (waiting >= 32) return 8;
    if (waiting >= 16) return 4;
    if (waiting >= 8) return 2;
    // None waiting gives 0.95, one gives 1 and seven give 1.3.
    return 0.95 + 0.05 * static_cast<double>(waiting);
}

}  // namespace

engine::Vec3 ScenePoint(WorldPoint point, float height) {
    constexpr float kScale = kWorldUnitsPerSceneUnit;
    return {static_cast<float>(point.x) / kScale, height, static_cast<float>(point.y) / kScale};
}

void SampleTrack::Restart(const ViewSample& sample) {
    last = {sample};
    last_time = 0;
}

std::optional<SampleTrack::Moment> SampleTrack::Advance(float real_seconds) {
    if (last.size() < 2) return std::nullopt;
    const double pace = Pace(last.size() - 2);
    last_time += pace * real_seconds;
    for (; last_time >= kSampleSeconds && last.size() > 2; last_time -= kSampleSeconds) last.pop_front();
    // With only two samples left the clock stops at the newer one, so motion never runs beyond
    // known positions.
    last_time = std::min(last_time, kSampleSeconds);
    return Moment{last[0], last[1], static_cast<float>(last_time / kSampleSeconds), pace};
}

}  // namespace game
