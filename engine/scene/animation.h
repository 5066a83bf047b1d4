#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Data;

/// One animated value of one object.
struct Channel {
    enum class Kind { kPosition, kRotation, kScale, kActive, kProperty };

    std::string target;
    Kind kind;
    std::string property;

    bool operator==(const Channel&) const = default;
};

/// The keys of one channel in one state.
struct Track {
    using Ease = float (*)(float);

    struct Key {
        float time;
        Vec4 value;  ///< A rotation is in Euler angles, so that one step can turn any number of times.
        Ease ease;   ///< The way into this key.
    };

    Vec4 Sample(float time) const;

    size_t channel = 0;
    bool relative = false;  ///< To the pose at rest.
    std::vector<Key> keys;
};

struct AnimationState {
    std::string name;
    std::vector<Track> tracks;
    float length = 0;
    bool loop = false;
    int layer = 0;
    std::string next;
    float speed = 1;
    std::string speed_parameter;
};

/// The states that an Animator can play (docs/scene.md). Shared by all who play them.
struct AnimationController {
    /// From its fields, or from the path of a resource that holds them.
    static std::shared_ptr<const AnimationController> Read(const Data& data);

    const AnimationState* Find(std::string_view name) const;

    std::vector<Channel> channels;
    std::vector<AnimationState> states;
    std::string default_state;
    int layer_count = 1;
};

}  // namespace engine
