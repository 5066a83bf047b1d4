/*
 * Integrates velocity and turning by hand in each fixed step.
 */
#include "engine/scene/falling_body.h"

#include "engine/core/data.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

void FallingBody::Load(const Data& data) {
    data.Read("use_gravity", use_gravity);
    data.Read("velocity", velocity);
    data.Read("angular_velocity", angular_velocity);
}

void FallingBody::OnFixedUpdate() {
    constexpr float kGravity = 9.81f;
    // Velocity changes before it is used: from rest, a step of 0.02 s gives -0.1962 and moves the
    // object by -0.003924.
    if (use_gravity) velocity.y -= kGravity * Time::delta();
    object().SetPosition(object().position() + velocity * Time::delta());
    if (const float rate = glm::length(angular_velocity); rate > 0) {
        // Multiplying on the left turns about the world's axes; normalizing keeps rounding from
        // building up over many steps.
        object().SetRotation(
            glm::normalize(AngleAxis(rate * Time::delta(), angular_velocity) * object().rotation()));
    }
}

}  // namespace engine
