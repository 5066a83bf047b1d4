#pragma once

#include "tests/driver/battle_stage.h"

namespace test {

/// Drops the pick-up of that id at the local player's feet, and waits until its icon has reached the wheel.
void PickUpSkill(Driver& driver, int item_id);

/// Gives the local player that many levels, and with them talent points.
void GainLevels(int count);

/// Until the talent reels have stopped.
inline void AwaitTalents(Driver& driver) { driver.Wait("BattlePanel/Bottom/talent_title"); }

/// Presses Alt and a number key.
void PickTalent(Driver& driver, engine::Key number);

/// One pointer event at a point of the interface.
void PointAt(Driver& driver, engine::PointerEvent::Phase phase, engine::Vec2 point,
             int pointer = engine::kLeftMouseButton);

}  // namespace test
