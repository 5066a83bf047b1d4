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

    /// Shows exactly these, centred and by rising id.
    void Show(const TalentLevels& owned);

    Object& row() const { return *talentBall_panel_; }
    /// Where in the row the talent's ball goes.
    static Vec2 SlotOf(const TalentLevels& owned, int talent_id);

private:
    /// Makes the ball on first use.
    Object& GetTalentBallByID(int talent_ball_id);

    BattlePanel& hud_;
    Ref<Object> talentBall_panel_;
    Ref<Object> talentBall_res_;
    std::map<int, Ref<Object>> talent_ball_pools_;
};

}  // namespace game
