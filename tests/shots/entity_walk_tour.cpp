/*
 * Walks the demo scene's walker by key and checks where a crate stops it, which way it turns and
 * what the labels say. Expected texts are looked up through the same language table, so the test
 * is not tied to one language.
 */
#include "engine/ui/label.h"
#include "host/core/client_console.h"
#include "host/core/language_setting.h"
#include "host/demo/entity_walk_demo.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using Tavrin::Demo::EntityWalkDemo;

// The name must exist in the current scene, as the result is dereferenced at once.
engine::Object& InScene(std::string_view name) { return *engine::World::Current().FindByName(name); }
std::string TextOf(std::string_view name) { return InScene(name).Get<engine::ui::Label>().text(); }
std::string Say(int text) { return Tavrin::Client::Language::Get(text); }

TEST_F(Tour, EntityWalk) {
    options_.scene = "entity_walk";
    Driver& game = Launch();
    game.Wait("CanvasInfo");
    EXPECT_EQ(TextOf("info"), Say(EntityWalkDemo::kHint)) << "in the launcher's language";
    Shot("entity_walk_start", 0.5f);

    // Held by reference, so that each position() below reads where the walker is by then.
    const engine::Object& walker = InScene("walker");
    game.SetKey(engine::Key::kW, true);
    game.StepSeconds(2);
    game.SetKey(engine::Key::kW, false);
    EXPECT_GT(walker.position().z, 1.5f) << "the walker goes the way the camera looks";
    EXPECT_LT(walker.position().z, 2.4f) << "and stops at the crate ahead";
    EXPECT_EQ(TextOf("report"),
              Tavrin::Client::Console::Format(Say(EntityWalkDemo::kBumpedInto), {std::string("1")}))
        << "the first crate";
    Shot("entity_walk_bumped", 0.5f);

    game.SetKey(engine::Key::kD, true);
    game.StepSeconds(1);
    game.SetKey(engine::Key::kD, false);
    EXPECT_GT(walker.position().x, 1.5f);
    // 90 degrees goes with the move towards positive x checked above, give or take 5.
    EXPECT_NEAR(walker.euler_angles().y, 90, 5) << "it turns to face its way";
}

}  // namespace
}  // namespace test
