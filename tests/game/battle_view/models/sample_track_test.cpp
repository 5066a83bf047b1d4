/*
 * Checks how quickly a SampleTrack is followed as samples pile up, and that it stops at the newest
 * one.
 */
#include "game/battle_view/scene/sample_track.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// One scene unit apart along x.
SampleTrack TrackOf(int samples) {
    SampleTrack track;
    for (int i = 0; i < samples; ++i) track.Append({{i * kWorldUnitsPerSceneUnit, 0}, i});
    return track;
}

engine::Vec3 PositionAfter(SampleTrack& track, float seconds) {
    return track.Advance(seconds)->Position([](float progress) { return progress * 2; });
}

TEST(SampleTrack, HurriesByTheSamplesWaiting) {
    EXPECT_FALSE(TrackOf(1).Advance(0.01f));
    // At pace 1 twenty samples pass in a second, so 0.04 s covers 0.8 units; with 34 samples the
    // pace is 8 and the distance 6.4.
    const std::pair<int, float> paces[] = {{2, 0.95f}, {3, 1}, {9, 1.3f}, {10, 2}, {18, 4}, {33, 4}, {34, 8}};
    for (const auto& [samples, pace] : paces) {
        SampleTrack track = TrackOf(samples);
        const engine::Vec3 position = PositionAfter(track, 0.04f);
        EXPECT_NEAR(position.x, pace * 0.8f, 1e-4f) << samples;
        EXPECT_NEAR(position.y, position.x * 2, 1e-4f);
    }
}

TEST(SampleTrack, RestsOnTheNewestSampleWithoutRunningUpADebt) {
    SampleTrack track = TrackOf(2);
    EXPECT_EQ(PositionAfter(track, 5).x, 1);
    // The seconds spent resting are not made up: after 0.025 s the track is halfway to the new
    // sample, not already there.
    track.Append({{2 * kWorldUnitsPerSceneUnit, 0}});
    EXPECT_NEAR(PositionAfter(track, 0.025f).x, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace game
