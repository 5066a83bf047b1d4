#pragma once

#include <map>

#include "game/battle_view/hud/talents.h"
#include "game/shell/engine_names.h"

namespace game {

class BattlePanel;

/// The row of the local player's talents along the bottom of the screen.
class TalentBalls {
public:
    explicit TalentBalls(BattlePanel& hud);

    /// Shows exactly these, centred and by rising id. Balls never shrink: where one row would not hold them
    /// all, they wrap into rows above it.
    void Show(const TalentLevels& owned);

    Object& row() const { return *talentBall_panel_; }
    /// Where in the row the talent's ball goes.
    Vec2 SlotOf(const TalentLevels& owned, int talent_id) const;
    /// How many rows that many balls take.
    int RowsFor(int count) const;
    /// From one row of balls to the next: a ball's touch target, so that rows never overlap.
    float row_pitch() const;

private:
    /// Makes the ball on first use.
    Object& GetTalentBallByID(int talent_ball_id);

    BattlePanel& hud_;
    Ref<Object> talentBall_panel_;
    Ref<Object> talentBall_res_;
    float ball_pitch_;  ///< From one ball's centre to the next along a row.
    std::map<int, Ref<Object>> talent_ball_pools_;
};

}  // namespace game
