#pragma once

#include "game/shell/engine_names.h"

namespace game {

class BattleAnimalPlayer;
class BattlePanel;
struct battle_player;
struct t_role;

/// The window of the local player's role, talents and attributes, as they are when it opens.
class TalentPage {
public:
    explicit TalentPage(BattlePanel& hud);

    void CloseTalentDetailInfo() { talent_panel_->SetActive(false); }

private:
    /// Opens or closes it.
    void ShowJobLinesDetailInfo();
    void OpenTalentSXPage();
    void ShowRole(const t_role& role);
    void ShowTalents(const battle_player& player);
    void ShowAttributes(const BattleAnimalPlayer& me);
    /// Fills the child "star_bg"; with `isTween` the last star blinks.
    static void UpdateLevelStar(const Object& tempTran, int star, bool isTween);

    BattlePanel& hud_;
    Ref<Object> talent_panel_;
    Ref<Object> talent_sx_btn_;
    Ref<Object> talent_sx_panel_;
    Ref<Object> talent_sx_preb_;  ///< The template of an owned talent.
};

}  // namespace game
