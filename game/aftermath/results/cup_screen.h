#pragma once

#include "game/aftermath/results/battle_outcome.h"
#include "game/shell/prelude.h"

namespace game {

class BattlePanel;

/// Shows the cup badge that the player came with, then plays what the battle does to it.
class CupScreen {
public:
    CupScreen(BattlePanel& hud, const BattleOutcome& outcome);

    void Show();
    /// Also cancels what is still to be played.
    void Hide();

private:
    Object& AddBadge(int cup) const;
    void SetPlayerCup(int cup);
    void InitCupPanel();
    void RefreshCupShow(CupMove move, int cup);

    /// Slides the one badge out and the other in.
    void ShowCup(int pre_cup, int next_cup) const;
    /// Rolls the top tier's level to `num`.
    void TopCupShow(bool is_up, int num) const;
    void LoseStar(Object& slot) const;
    void WinStar(Object& slot);
    /// Celebrates a gain.
    void DuanUp() const;
    void StarHit(const Object& slot) const;

    BattlePanel& hud_;
    const BattleOutcome& outcome_;
    Ref<Object> cup_panel_;
    Ref<Object> main_panel_;
    Ref<Object> badge_;  ///< Empty for a cup that the table lacks.
};

}  // namespace game
