/*
 * Steps particle systems, trails and falling bodies through known times and checks what is left
 * alive and where. Reuse gets special attention: an effect is switched off, on and moved, as a
 * pool would do, and must show nothing of its former life. Particles and trails are examined
 * through Describe, which yields no drawing when there is nothing to show.
 */
#include "engine/scene/falling_body.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/quality.h"
#include "tests/engine/scene/scene_test.h"

namespace engine {
namespace {

using EffectsTest = SceneTest;

/// Sees everything near the origin, from in front.
const View kWideView{.position = {0, 0, -10}, .to_clip = Compose({}, Quat(), Vec3(0.001f))};

TEST_F(EffectsTest, ParticlesAreBornAndDieOnTime) {
    // Bursts repeat with each loop: at 0, 0.4 and 0.8 s, 3 * 5 = 15. Half a second at a rate of 21
    // gives 10.5, of which 10 are whole. Prewarming overrides the delay.
    const std::pair<const char*, int> alive_after_a_second[] = {
        {R"("burst": 5, "life": 2)", 5},
        {R"("burst": 5, "life": 0.5)", 0},
        {R"("burst": 5, "delay": 1.5)", 0},
        {R"("burst": 5, "life": 2, "duration": 0.4, "loop": true)", 15},
        {R"("rate": 21, "life": 2, "duration": 0.5)", 10},
        {R"("burst": 5, "life": 2, "delay": 1.5, "prewarm": true)", 5},
        {R"("rate": 1000, "life": 9, "limit": 150)", 150},
    };
    for (const auto& [fields, expected] : alive_after_a_second) {
        // Doubled braces are literal ones to fmt, so the fields end up inside the inner JSON
        // object.
        const Object& effect = Make(fmt::format(R"({{"ParticleSystem": {{{}}}}})", fields));
        Step(30);
        EXPECT_EQ(effect.Get<ParticleSystem>().particle_count(), expected) << fields;
    }
}

TEST_F(EffectsTest, LowQualityThinsEffectsButNeverEmptiesThem) {
    Quality::SetLevel(0);
    const auto systems =
        Make(R"({"ParticleSystem": [{"burst": 10}, {"burst": 1}]})").GetComponents<ParticleSystem>();
    Step();
    // The level is set through a static call, so it is put back before the checks.
    Quality::SetLevel(Quality::kBest);
    EXPECT_EQ(systems[0]->particle_count(), 4);
    // The share that leaves 4 of 10 would leave 0.4 of one particle; at least one must remain.
    EXPECT_EQ(systems[1]->particle_count(), 1);
}

TEST_F(EffectsTest, AReusedEffectBurstsAgainWhereItNowIs) {
    Object& effect = Make(R"({"ParticleSystem": {"burst": 1, "life": 9, "speed": 1, "spread": 0}})");
    auto& particles = effect.Get<ParticleSystem>();
    Step(10);
    effect.SetActive(false);
    effect.SetActive(true);
    effect.SetPosition({5, 0, 0});
    particles.SetPlaybackSpeed(2);
    // The burst happens in this step, not on activation, so it takes the position set in between.
    Step();
    effect.SetPosition({});
    Step(30);
    // One second at playback speed 2 carries the particle 2 up. It stays at x = 5 although the
    // effect has moved back.
    EXPECT_THAT(particles.Describe(kWideView).value().centre, IsNear(Vec3(5, 2, 0)));
}

TEST_F(EffectsTest, ATrailCoversItsLifeAndDoesNotStreakAcrossAReuse) {
    Object& ball = Make(R"({"TrailRenderer": {"life": 0.35}})");
    for (float x = 0; x <= 10; ++x) {
        ball.SetPosition({x, 0, 0});
        Step(1, 0.1f);
    }
    const Bounds bounds = ball.Get<Renderer>().Describe(kWideView).value().mesh->bounds();
    // At 0.1 s apart, x = 7 is 0.3 s old and x = 6 is 0.4 s. The first point past the life of 0.35
    // is kept, so that the trail covers all of it.
    EXPECT_EQ(Vec2(bounds.least.x, bounds.most.x), Vec2(6, 10));

    ball.SetActive(false);
    ball.SetActive(true);
    ball.SetPosition({-50, 0, 0});
    Step();
    // One point makes no trail; a leftover from before would have drawn a streak to x = -50.
    EXPECT_FALSE(ball.Get<Renderer>().Describe(kWideView));
}

TEST_F(EffectsTest, ABodyFallsThenCoastsWithoutGravity) {
    Object& body = Make(R"({"FallingBody": {"angular_velocity": [0, 45, 0]}})");
    Step(51, 0.02f);
    body.Get<FallingBody>().use_gravity = false;
    Step(50, 0.02f);
    // About a second of falling covers g / 2, and a second of coasting at speed g covers g more.
    // The tolerance takes in the extra step.
    EXPECT_NEAR(body.position().y, -9.81f * 1.5f, 0.6f);
    EXPECT_NEAR(body.euler_angles().y, 90, 1);
}

}  // namespace
}  // namespace engine
