#pragma once

#include "game/lobby/widgets/full_screen_panel.h"

namespace game {

/// The screen behind the hall's achievements button. It only offers the way back.
class NewAchievePanel : public FullScreenPanel {
public:
    void OnInit() override { ShowBackBar(BackPanel::kNameOnly); }
};

}  // namespace game
