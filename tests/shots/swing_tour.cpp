/*
 * Drives two swing physics scenes with clicks and drags, and checks the physics and animation as
 * well as taking shots. Each test names its scene in the options before launching, then compares
 * positions, angles or animator states from before and after an action.
 */
#include "engine/scene/animator.h"
#include "physics/swing/chain.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

// The result is dereferenced at once, so the name must exist in the current scene.
engine::Object& InScene(std::string_view name) { return *engine::World::Current().FindByName(name); }

TEST_F(Tour, SwingDoll) {
    options_.scene = "swing_doll";
    Driver& game = Launch();
    game.Wait("moves");
    Shot("swing_doll_standing", 2);

    const engine::Object& braid = InScene("braid_left");
    // Reads the joint anew at each call, so the resting place has to be copied out before the wind
    // starts.
    const auto braid_tip = [&] { return braid.Get<swing::SmoothJoint>().JointPosition(5); };
    const engine::Vec3 at_rest = braid_tip();
    game.Click("modes/WindEffect");
    Shot("swing_doll_wind", 2);
    EXPECT_GT(glm::distance(braid_tip(), at_rest), 0.05f);

    const engine::Animator& moves = InScene("doll").Get<engine::Animator>();
    game.Click("moves/RotationF-B");
    game.StepSeconds(2);
    game.Click("moves/ToStrokeUpward");
    // Half a second is short enough to catch the turn still playing.
    game.StepSeconds(0.5f);
    EXPECT_EQ(moves.current_state(), "RotationB-FToStrokeUpward") << "the doll turns back to the front first";
    game.Click("moves/Jump");
    game.StepSeconds(2);
    EXPECT_EQ(moves.current_state(), "Jump");

    using Phase = engine::PointerEvent::Phase;
    // The scene turns by how far the pointer travels across the view, which is measured against the window's
    // height; so is the drag, so that it turns the doll as far at every size and aspect.
    const float per_unit = static_cast<float>(options_.height) / 720;
    // At a height of 720 the points stay as written; at 1440 the press lands at (1000, 600).
    const engine::Vec2 press = engine::Vec2(500, 300) * per_unit;
    const engine::Vec2 release = engine::Vec2(600, 400) * per_unit;
    const auto drag_across = [&] {
        game.Point(Phase::kDown, press);
        game.Point(Phase::kMove, release);
        // The pointer stays down for 12 steps so that the scene sees the drag before the release.
        game.Step(12);
        game.Point(Phase::kUp, release);
    };
    const engine::Vec3 camera_before = InScene("camera").position();
    const engine::Vec3 facing_before = InScene("doll").forward();
    drag_across();
    EXPECT_GT(engine::AngleBetween(InScene("doll").forward(), facing_before), 20);
    // In the first mode the drag turns the doll and must leave the camera exactly where it was;
    // after CamOperation the same drag moves the camera.
    EXPECT_EQ(InScene("camera").position(), camera_before);
    Shot("swing_doll_jumping");
    game.Click("modes/CamOperation");
    drag_across();
    EXPECT_GT(InScene("camera").position().z, camera_before.z);

    game.Click("quit/button");
    EXPECT_FALSE(game.application().running());
}

TEST_F(Tour, SwingTargets) {
    options_.scene = "swing_targets";
    Driver& game = Launch();
    game.Wait("gravity");
    game.Drag("right/aim", {200, 0});
    EXPECT_NEAR(InScene("launcher_b").euler_angles().y, 145, 0.1f);

    game.Click("left/fire");
    game.Click("right/fire");
    Shot("swing_targets", 1.5f);
    EXPECT_EQ(InScene("anchor_a").parent().get(), &InScene("ball"))
        << "the rope that was aimed at the ball holds on";
    // The other rope met nothing to hold, so its anchor has no parent.
    EXPECT_FALSE(InScene("anchor_b").parent());

    game.Click("gravity");
    // The height is checked before each of the 60 steps, and the first frame below -0.1 ends the
    // test.
    for (int frame = 0; frame < 60; ++frame, game.Step()) ASSERT_GT(InScene("ball").position().y, -0.1f);
    game.Click("left/fire");
    game.StepSeconds(2);
    // Firing again lets go and draws the rope in: joint 5 must be back within 0.4 of its launcher.
    EXPECT_LT(glm::distance(InScene("launcher_a").Get<swing::SmoothJoint>().JointPosition(5),
                            InScene("launcher_a").position()),
              0.4f);
}

}  // namespace
}  // namespace test
