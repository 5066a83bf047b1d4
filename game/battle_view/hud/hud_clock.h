#pragma once

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// The readouts: time left, the last two minutes' countdown, the player's tally, latency and frame rate.
class HudClock {
public:
    explicit HudClock(BattlePanel& hud);

    /// Each frame.
    void Update();
    /// Ten times a second.
    void Refresh();
    /// The tutorial starts without the clock.
    void Show();
    /// Of the battle, whole.
    static int SecondsLeft();

private:
    static constexpr double kReadoutPeriod = 2;

    void UpdateFD();
    void time_stage(int seconds_left);

    BattlePanel& hud_;
    Ref<Object> mb_panel_;
    Ref<Object> setting_panel_;
    Ref<Label> time_;
    Ref<Label> kill_;
    Ref<Label> die_;
    Ref<Label> ping_;
    Ref<Label> fps_;
    Ref<Label> end_fin_title_;
    Ref<Label> end_fin_nor_label_;
    Ref<Label> end_fin_red_label_;
    Vec3 settings_place_;  ///< Its place in the template.

    double tick_fd_ = kReadoutPeriod;
    int end_time_play_state = 0;  ///< The second that last beeped.
};

}  // namespace game
