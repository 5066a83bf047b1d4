#pragma once

#include <string>

#include "game/aftermath/results/battle_outcome.h"
#include "game/shell/prelude.h"

namespace game {

class BattlePanel;

/// The player's own figures, the rewards that the server will pay for them, and the share code.
class DetailScreen {
public:
    DetailScreen(BattlePanel& hud, const BattleOutcome& outcome);

    void Show();
    void Hide() { detail_panel_->SetActive(false); }

private:
    void ShowPlayer() const;
    void ShowFigures(const Finisher& own) const;
    void ShowRewards() const;
    void ShowShareCode() const;
    void SetText(std::string_view label, std::string text) const;

    const BattleOutcome& outcome_;
    Ref<Object> detail_panel_;
    Ref<Object> card_;
};

}  // namespace game
