/*
 * Drives the battle controls by pointer and keys and captures the aiming displays, the talent
 * offers and the talents page. Both tests write cost, buffs or talents straight to the local
 * player, so the screens do not depend on how a fight goes. Talents go in a cycle: GainLevels
 * brings offers, AwaitTalents waits for one, and PickTalent takes it.
 */
#include <algorithm>

#include "game/data/tables/config.h"
#include "tests/driver/battle_controls.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using engine::Key;
using game::BattlePlayers;
using enum engine::PointerEvent::Phase;

TEST_F(Tour, Aiming) {
    BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    BattleStage::Place(stage.enemy(0), {5, 3});
    PointAt(game(), kDown, {100, 100});
    PointAt(game(), kMove, {300, 150});
    // Taken before the release, while the pointer is held 200 across and 50 along from where it
    // went down.
    Shot("aim_throw", 1.2f);
    PointAt(game(), kUp, {300, 150});

    constexpr std::pair<int, const char*> kSkills[] = {{200, "aim_fan"}, {208, "aim_circle"}};
    for (const auto& [item, name] : kSkills) {
        game().StepSeconds(3);
        PickUpSkill(game(), item);
        // Set on each pass, so that a pass does not depend on what the one before it spent.
        stage.me().player.cost = 700;
        game().TapKey(Key::k2);
        game().TapKey(Key::k3);
        Shot(name);
        PointAt(game(), kDown, {100, 100});
        PointAt(game(), kUp, {-100, 100});
    }

    game().StepSeconds(1);
    stage.me().player.cost = 400;
    game().TapKey(Key::k1);
    Shot("snowman_timer", 3);
}

TEST_F(Tour, Talents) {
    BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    // Seven levels cover the six picks of the loop and the one after it, whose offer is left open
    // for a shot.
    GainLevels(7);
    Shot("talents_rolling", 0.8f);
    for (int pick = 0; pick < 6; ++pick) {
        AwaitTalents(game());
        PickTalent(game(), Key::k2);
    }
    AwaitTalents(game());
    constexpr int kSlowed = 2001;
    constexpr int kBlinded = 2002;
    stage.me().add_buff(kSlowed);
    Shot("talents_offered");
    PickTalent(game(), Key::k1);

    game().Click("BattlePanel/bottomright/jkb");
    Shot("talents_page");
    game().Click("BattlePanel/JobLines_panel/close_btn");

    // With every talent owned the row wraps, and the offer has to clear it. Each is taken a level at a time,
    // as picks take it, so that the attributes page counts it.
    game::battle_player& player = stage.me().player;
    for (const auto& [id, talent] : game::Config::t_talents) {
        if (std::ranges::find(player.talent_id, id) != player.talent_id.end()) continue;
        // Stopping one below the highest level leaves something to offer later. A max_level of 5
        // gives 4, while a max_level of 1 stays at 1 instead of falling to 0.
        const int level = std::max(1, talent.max_level - 1);
        // The two lists run in parallel, one level for each id at the same index, so they must
        // grow together.
        player.talent_id.push_back(id);
        player.talent_level.push_back(level);
        for (int each = 1; each <= level; ++each) stage.me().change_talent(id, each);
    }
    GainLevels(2);
    AwaitTalents(game());
    PickTalent(game(), Key::k1);
    game().StepSeconds(1.5f);
    AwaitTalents(game());
    Shot("talents_all_offered");
    PickTalent(game(), Key::k1);
    Shot("talents_all", 1.5f);
    game().Click("BattlePanel/bottomright/jkb");
    Shot("talents_page_all");
    game().Click("BattlePanel/JobLines_panel/close_btn");

    stage.me().add_buff(kBlinded);
    game().Point(kDown, game().PixelOf("BattlePanel/Bottom/foodsIcon/" +
                                       std::to_string(stage.me().player.talent_id[0])));
    Shot("blinded", 1.2f);
}

}  // namespace
}  // namespace test
