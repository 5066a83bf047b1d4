#pragma once

#include <deque>
#include <optional>

#include "engine/core/math.h"
#include "game/battle/battle_constants.h"

namespace game {

/// Where a point of the map lies in the scene.
engine::Vec3 ScenePoint(WorldPoint point, float height = 0);

/// The yaw of a model that faces along a heading of the map.
constexpr float YawOf(int heading) { return static_cast<float>(90 - heading); }

/// Where something was after one frame of the world.
struct ViewSample {
    WorldPoint point;
    std::optional<double> progress;  ///< Along its jump or flight.
};

/// Turns the world's 20 frames a second, which arrive in bursts, into smooth motion. It replays one sample
/// per frame on a clock of its own, which lingers while few are waiting and hurries while many are.
class SampleTrack {
public:
    /// The moment on show, a share `t` of the way between two samples.
    struct Moment {
        ViewSample from;
        ViewSample to;
        float t = 0;
        double pace = 1;  ///< How much faster than real time the clock ran.

        /// `height` maps a sample's progress to its height.
        template <class Height>
        engine::Vec3 Position(Height height) const {
            const auto place = [&](const ViewSample& sample) {
                return ScenePoint(sample.point,
                                  sample.progress ? height(static_cast<float>(*sample.progress)) : 0);
            };
            return engine::Lerp(place(from), place(to), t);
        }
    };

    void Restart(const ViewSample& sample);
    void Append(const ViewSample& sample) { last.push_back(sample); }
    /// Nothing until there are two samples. It rests on the newest until another comes.
    std::optional<Moment> Advance(float real_seconds);

private:
    std::deque<ViewSample> last;
    double last_time = 0;  ///< Since the oldest sample.
};

}  // namespace game
