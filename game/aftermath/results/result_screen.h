#pragma once

#include <string_view>

#include "game/aftermath/results/battle_outcome.h"
#include "game/shell/prelude.h"

namespace game {

class BattlePanel;

/// The first and the last of the end screens: the player's own place, and the table of everyone's results.
class ResultScreen {
public:
    ResultScreen(BattlePanel& hud, const BattleOutcome& outcome);

    void ShowPlace(int rank);
    void ShowTable();
    void Hide();

private:
    /// Fills one row.
    void initme(Object& row, const Finisher& finisher) const;
    void ShowOwnRank(Object& row, const Finisher& finisher) const;
    void ShowTeamRank(Object& row, const Finisher& finisher) const;
    void ShowBadges(Object& row, const std::string& guid) const;
    std::string_view CupChangeText(const Finisher& finisher) const;

    BattlePanel& hud_;
    const BattleOutcome& outcome_;
    Ref<Object> end_panel_;
    Ref<Object> result_panel_;
};

}  // namespace game
