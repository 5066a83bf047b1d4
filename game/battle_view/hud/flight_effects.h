#pragma once

#include "game/shell/engine_names.h"

namespace game {

class BattlePanel;
class ExpBar;
class FlightPlayer;
class SkillButtons;
class TalentBalls;

/// What flies where when the local player gains something, and what changes on the display when it lands.
class FlightEffects {
public:
    FlightEffects(BattlePanel& hud, FlightPlayer& player, SkillButtons& buttons, ExpBar& exp_bar,
                  TalentBalls& balls);

    /// Sparks from the spare slot to the skill wheel; the swap is sent when they land.
    void ReplaceSkill();
    /// Spends a point on the talent that the control is named after.
    void AddPassSkPoint(const Object& control);
    /// A spark from the player to skill wheel `ps`, 1 or 2.
    void AddMainSkill(int ps);
    /// From the card that was picked to the talent's place among the balls.
    void TalentFly(int talent_id, const Object& card);
    /// Experience has gone from `s` to `t`; with `exp_bar`, an orb carries it to the bar.
    void PickUpAnimation(double s, double t, bool exp_bar);

private:
    BattlePanel& hud_;
    FlightPlayer& player_;
    SkillButtons& buttons_;
    ExpBar& exp_bar_;
    TalentBalls& balls_;
    Ref<Object> spare_panel_;
    Ref<Object> jskill_panel_;
    Ref<Object> jskill_2_panel_;
};

}  // namespace game
