#pragma once

#include "game/shell/engine_names.h"

namespace game {

class BattlePanel;

/// Makes `widget` show what the talent does, in a bubble above it, for as long as it is pressed.
void BindTalentTip(BattlePanel& hud, Object& widget, int talent_id, bool round_up);

}  // namespace game
