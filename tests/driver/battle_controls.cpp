/*
 * Plays the local player's part in a running battle by changing the battle's state directly, for
 * skills and levels, or by feeding the driver keys and pointer events.
 */
#include "tests/driver/battle_controls.h"

#include "engine/ui/root.h"
#include "game/data/tables/config.h"

namespace test {

using game::BattlePlayers;

void PickUpSkill(Driver& driver, int item_id) {
    const game::battle_player& me = BattlePlayers::me->player;
    const int held = me.skill_id;
    BattlePlayers::add_item(item_id, me.x, me.y);
    // `me` is a reference, so this sees the live value. A pick-up that gives the skill already
    // held would leave the condition false.
    driver.WaitUntil("the skill to be taken", [&] { return me.skill_id != held; });
    driver.StepSeconds(0.8f);
}

void GainLevels(int count) {
    game::BattleAnimalPlayer& me = *BattlePlayers::me;
    // With 500 as the target level's threshold and 120 held, this adds 381, one past the
    // threshold.
    me.add_exp(game::Config::get_t_battle_exp(me.player.level + count)->exp + 1 - me.player.exp, true);
}

void PickTalent(Driver& driver, engine::Key number) {
    driver.SetKey(engine::Key::kAlt, true);
    driver.TapKey(number);
    driver.SetKey(engine::Key::kAlt, false);
    driver.Step(2);
}

void PointAt(Driver& driver, engine::PointerEvent::Phase phase, engine::Vec2 point, int pointer) {
    driver.Point(phase, engine::ui::Root::InterfaceToScreen(point), pointer);
}

}  // namespace test
