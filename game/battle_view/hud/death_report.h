#pragma once

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// Names the local player's killer and counts down to the revival, which the world makes by its own clock.
class DeathReport {
public:
    explicit DeathReport(BattlePanel& hud);

    /// `re_bp` is the killer, if there is one.
    void show_die(const BattleAnimal* re_bp);
    void Hide();
    /// Has the report's pictures and letters drawn for each player who may knock the local one out, so that
    /// the frame of a knock-out need not draw them.
    void Prepare();
    /// Sets the countdown by the frames since the local player was knocked out, if the report is open.
    void CountFromKnockOut();
    /// Each frame.
    void Update();
    /// Ten times a second.
    void Refresh();

private:
    Ref<Object> die_report_;
    Ref<Label> fuhuo_text_;
    double die_show_time_ = 0;  ///< Real seconds.
};

}  // namespace game
