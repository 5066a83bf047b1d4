/*
 * Runs the local player in an offline battle and follows the last joint of its cape, checking that
 * it stays above the model's origin while running, at rest and knocked out.
 */
#include "game/battle_view/control/battle.h"
#include "game/battle_view/scene/battle_scene.h"
#include "physics/swing/chain.h"
#include "tests/driver/battle_stage.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

TEST_F(Tour, Cape) {
    const BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    const engine::Object& model = *game::Battle::scene().ViewOf(stage.me())->obj;
    const swing::SmoothJoint& cape = *model.GetComponentsInChildren<swing::SmoothJoint>().at(0);
    // Local to the model, so the player's own movement drops out and readings from different
    // moments can be compared.
    const auto hem = [&] { return model.PointToLocal(cape.JointPosition(cape.joint_count() - 1)); };
    // Checks a frame before stepping past it: with 25 frames it tests the state on entry and after
    // 24 steps, and the shot shows the 25th.
    const auto watch = [&](const std::string& name, int frames) {
        for (int frame = 0; frame < frames; ++frame, game().Step()) {
            EXPECT_GT(hem().y, 0) << name << ", frame " << frame;
        }
        Shot(name, 0);
    };

    game().StepSeconds(4);
    const engine::Vec3 hanging = hem();
    game().SetKey(engine::Key::kD, true);
    watch("cape_running", 25);
    EXPECT_LT(hem().z, hanging.z - 0.1f);

    game().SetKey(engine::Key::kD, false);
    watch("cape_at_rest", 45);
    EXPECT_LT(glm::distance(hem(), hanging), 0.15f);

    BattleStage::KnockOut(stage.enemy(0), stage.me());
    game().StepSeconds(1);  // The fall itself presses it into the snow for a moment.
    watch("cape_knocked_out", 10);
}

}  // namespace
}  // namespace test
