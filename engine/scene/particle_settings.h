#pragma once

#include <limits>
#include <memory>

#include "engine/scene/mesh.h"
#include "engine/scene/ramp.h"

namespace engine {

/// What a template says of a ParticleSystem; docs/scene.md explains the fields. Each Vec2 is a range.
struct ParticleSettings {
    enum class Facing { kCamera, kUp, kTumble };

    static ParticleSettings Read(const Data& data);

    int burst = 0;
    float rate = 0;
    float duration = std::numeric_limits<float>::infinity();
    float delay = 0;
    bool loop = false;
    bool prewarm = false;
    int limit = 200;

    Vec3 box;
    Vec2 radius;
    Vec3 direction = engine::kUp;
    Vec2 spread{0, 180};
    Vec2 life{1};
    Vec2 speed;
    Vec2 size{0.2f};
    Vec2 angle;
    Vec2 spin;

    float gravity = 0;
    float drag = 0;
    float sway = 0;
    float orbit = 0;
    Ramp<Color> colors{Color()};
    Ramp<float> sizes{1};

    bool local = false;
    Facing facing = Facing::kCamera;
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
