#pragma once

#include <string>

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// Counts down the seconds before the boss comes or goes.
class BossWarning {
public:
    explicit BossWarning(BattlePanel& hud);

    void show_boss_tips(const std::string& text, int count, bool sound);
    /// Ends the countdown at its next step.
    void ClosePlayertime() { wave_state = false; }
    /// A countdown that would end after the battle does is ended, and its count taken off the screen.
    void EndPast(int seconds_left);

private:
    void PlayTimesForLabel();

    BattlePanel& hud_;
    Ref<Label> tips_label_;
    Ref<TweenAlpha> tips_;
    std::string boss_tips;      ///< With "{0}" for the count.
    int total_sound_times = 0;  ///< The count to show next.
    bool boss_sound = false;
    bool wave_state = false;  ///< The countdown may go on.
};

}  // namespace game
