/*
 * Fills the level-up pop-up from its parameters; a click on the background closes it and, if the
 * opener asked for that, resumes the achievement queue.
 */
#include "game/lobby/profile/level_up_panel.h"

#include <utility>

#include "engine/core/launch_resets.h"
#include "game/lobby/profile/achieve_animation.h"

namespace game {

const bool LevelUpPanel::kReset = engine::LaunchResets::Keep("LevelUpPanel", shown_);

void LevelUpPanel::OnInit() {
    shown_ = this;
    old_lb = Get<Label>("old_level/num");
    new_lb = Get<Label>("new_level/num");
    AddButtonEvent("bg", "click");
    PlaySound("levelup");
}

void LevelUpPanel::OnParam(const Params& param) {
    if (param.Has(0)) old_lb->SetText(param.Text(0));
    if (param.Has(1)) new_lb->SetText(param.Text(1));
    if (param.Has(2)) cj_panel = true;
}

void LevelUpPanel::OnClick(Object& go) {
    if (go.name() != "bg") return;
    CloseSelf();
    // The flag is cleared before the call, so HoldsAchievements no longer reports a hold while the
    // queue is checked.
    if (std::exchange(cj_panel, false)) AchieveAnimation::CheckHallAchieve();
}

}  // namespace game
