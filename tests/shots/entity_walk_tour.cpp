#include "engine/ui/label.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

engine::Object& InScene(std::string_view name) { return *engine::World::Current().FindByName(name); }

TEST_F(Tour, EntityWalk) {
    options_.scene = "entity_walk";
    Driver& game = Launch();
    game.Wait("CanvasInfo");
    Shot("entity_walk_start", 0.5f);

    const engine::Object& walker = InScene("walker");
    game.SetKey(engine::Key::kW, true);
    game.StepSeconds(2);
    game.SetKey(engine::Key::kW, false);
    EXPECT_GT(walker.position().z, 1.5f) << "the walker goes the way the camera looks";
    EXPECT_LT(walker.position().z, 2.4f) << "and stops at the crate ahead";
    EXPECT_EQ(InScene("report").Get<engine::ui::Label>().text().substr(0, 16), "Bumped into crat");
    Shot("entity_walk_bumped", 0.5f);

    game.SetKey(engine::Key::kD, true);
    game.StepSeconds(1);
    game.SetKey(engine::Key::kD, false);
    EXPECT_GT(walker.position().x, 1.5f);
    EXPECT_NEAR(walker.euler_angles().y, 90, 5) << "it turns to face its way";
}

}  // namespace
}  // namespace test
