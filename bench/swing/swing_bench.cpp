/*
 * Times the per-frame work of a scene of swinging capes and reports its mean. Types are registered
 * before the first template is instantiated, and the timed function moves every wearer before it
 * ticks the world, so each sample has fresh motion to simulate.
 */
#include <cmath>

#include "bench/support/report.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/components.h"
#include "physics/swing/chain.h"
#include "physics/swing/components.h"

/// One frame of twenty shipped capes whose wearers run in circles.
int main() {
    using engine::Object;
    engine::RegisterSceneComponents();
    swing::RegisterComponents();
    engine::World world;

    for (int i = 0; i < 20; ++i) {
        Object& wearer = Object::Create("wearer");
        Object& cape = engine::Templates::Instantiate("unit/pf/pf", wearer);
        cape.SetLocalPosition(engine::kUp);
        cape.SetLocalScale(engine::Vec3(0.01f));
        // Undoes the collar's own rotation, so that the collar ends up aligned with the wearer's
        // axes.
        cape.SetLocalRotation(engine::Inverse(cape.Child("collar").local_rotation()));
        cape.Get<swing::SmoothJoint>().m_height_root = wearer;
    }
    const double milliseconds = bench::MeanMilliseconds([&] {
        for (int i = 0; i < world.root_count(); ++i) {
            Object& wearer = world.root(i);
            // The wearers stand 18 degrees apart, and 20 * 18 = 360 spreads them evenly round the
            // circle.
            wearer.SetLocalEulerAngles({0, std::fmod(engine::Time::now() * 90 + i * 18, 360), 0});
            wearer.SetLocalPosition(wearer.right() * -2.5f);
        }
        world.Tick(1.0f / 30);
    });
    bench::Report("swing_20_capes_ms", milliseconds, "ms");
}
