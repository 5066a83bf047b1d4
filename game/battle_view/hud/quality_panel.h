#pragma once

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// The choice of graphics level (0 to 2) and effect level (0 or 1), which is pending until it is confirmed.
class QualityPanel {
public:
    explicit QualityPanel(BattlePanel& hud);

    /// False when the button is none of this panel's.
    bool OnClick(const std::string& name);

private:
    void ShowQuality(int graphics, int effects);
    void SetQuality();

    Ref<Object> quality_panel_;
    int quality_id_ = 0;
    int eff_quatity_ = 0;
};

}  // namespace game
