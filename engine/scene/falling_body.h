#pragma once

#include "engine/core/component.h"

namespace engine {

/// Moves its object in the fixed steps, under gravity. It collides with nothing.
class FallingBody : public Component {
public:
    static constexpr std::string_view kTypeName = "FallingBody";

    void Load(const Data& data) override;

    bool use_gravity = true;
    Vec3 velocity;
    Vec3 angular_velocity;  ///< Degrees a second, about the world's axes.

private:
    void OnFixedUpdate() override;
};

}  // namespace engine
