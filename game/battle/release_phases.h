#pragma once

namespace game {

class BattleAnimal;

/// One frame of the unit's running release: wind-up, launch, dash and recovery. One frame may pass through
/// several phases. True when a dash moved the unit.
bool AdvanceRelease(BattleAnimal& bp);

}  // namespace game
