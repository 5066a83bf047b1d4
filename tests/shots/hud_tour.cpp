/*
 * Fills the battle display for shots in a single and a team battle, writing scores, power, health
 * and places directly and then letting the game run on to show them. Each test is one continuous
 * battle, so a later shot also holds what the earlier steps left behind.
 */
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/tables/text_tables.h"
#include "tests/driver/battle_stage.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;

// Takes the health off directly and shows the number, with no attacker involved. Nothing stops at
// 0 here, so the damage should be less than the health left.
void Hurt(BattleAnimalPlayer& bp, int damage, FloatingText style = FloatingText::kDamage) {
    bp.player.hp -= damage;
    BattlePlayers::ShowNumber(bp, damage, style);
}

TEST_F(Tour, SingleBattleDisplay) {
    const BattleStage stage(LaunchToHall(), BattleStage::kOfflineSingle);
    const Vec2 places[] = {{-6, 2}, {5, 3}, {4, -3}, {-4, -3}};
    for (int i = 0; i < std::ssize(places); ++i) {
        BattleStage::Place(stage.enemy(i), places[i]);
        // The four placed enemies get scores of 900, 1800, 2700 and 3600, and power of 0, 200, 400
        // and 600.
        stage.enemy(i).add_score(900 * (i + 1));
        stage.enemy(i).add_power(200 * i);
    }
    BattleAnimalMonster& penguin = *BattlePlayers::penguin_list.front();
    BattleStage::Place(penguin, {-7, -2});
    // Its home moves along with it and would otherwise still be at the old place.
    penguin.player.SetHome(penguin.player.position());
    stage.enemy(4).add_score(12'000);
    stage.me().add_power(450);
    stage.WakeRobots();
    game().StepSeconds(1.5f);
    Hurt(stage.enemy(0), 420, FloatingText::kCritical);
    Hurt(stage.me(), 120);
    BattleStage::KnockOut(stage.me(), stage.enemy(3));
    Shot("battle_single");

    // Counted in frames: 6 minutes and 20 seconds make 380 seconds' worth, below zero.
    Battle::exTime = -(6 * 60 + 20) * kFramesPerSecond;
    BattleStage::SummonBoss({-6, -2});
    stage.me().add_buff(buff_ids::kBossCrown);
    Battle::battle_panel->show_boss_tips(ScriptText("BattlePanel_030"), 9, false);
    game().StepSeconds(0.2f);
    // Pressed and held, since the description shows only while the press lasts, as the two checks
    // confirm.
    game().Point(engine::PointerEvent::Phase::kDown, game().PixelOf("BattlePanel/left/buff/boss_buff_icon"));
    Shot("battle_boss");
    EXPECT_TRUE(game().IsShown("BattlePanel/left/buff/desc"));
    game().Point(engine::PointerEvent::Phase::kUp, {});
    EXPECT_FALSE(game().IsShown("BattlePanel/left/buff/desc"));

    game().Click("BattlePanel/topright/mb/picQua");
    Shot("battle_quality");
    game().Click("BattlePanel/quality_panel/close_btn");

    // The robots have been awake since before the first shot, so the player may be knocked out
    // already.
    if (!stage.me().is_die) BattleStage::KnockOut(stage.enemy(4), stage.me());
    Shot("battle_knocked_out");

    // The first two far away in almost the same direction, so that their arrows share the top edge.
    BattleStage::Place(stage.enemy(4), {2, 34});
    BattleStage::Place(stage.enemy(2), {-2, 36});
    Shot("battle_markers", 0.3f);
}

TEST_F(Tour, TeamBattleDisplay) {
    const BattleStage stage(LaunchToHall(), BattleStage::kOnlineTeam);
    BattleStage::Place(stage.ally(0), {-4, -2});
    // This ally and the boss stand far off on opposite sides, while the others stay close to the
    // middle.
    BattleStage::Place(stage.ally(1), {-20, -6});
    BattleStage::Place(stage.enemy(0), {5, 1});
    BattleStage::Place(stage.enemy(1), {3, -3});
    BattleStage::SummonBoss({24, -6});
    game().StepSeconds(0.5f);
    BattleStage::KnockOut(stage.ally(0), stage.enemy(2));
    Hurt(stage.enemy(0), 600);
    BattlePlayers::BattleInsideMsg1(stage.ally(0).player.guid, 1);
    BattlePlayers::BattleInsideMsg1(stage.ally(1).player.guid, 2);
    Shot("battle_team", 0.7f);

    game().Click("BattlePanel/topright/kjMsg");
    Shot("battle_quick_messages");
}

}  // namespace
}  // namespace test
