/*
 * Binds a press handler that fills, shows and places the one tip bubble shared by the bound
 * widgets. Talent and level are looked up at each press, so the text follows the player's
 * progress.
 */
#include "game/battle_view/hud/talent_tip.h"

#include <cmath>

#include "game/battle/battle_players.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/hud/talents.h"
#include "game/data/tables/config.h"
#include "game/shell/prelude.h"

namespace game {

void BindTalentTip(BattlePanel& hud, Object& widget, int talent_id, bool round_up) {
    const Ref<Object> tip = hud.Child("JsDesPanel");
    // In the tip's parent's units.
    const Vec3 rise = hud.Child("tip_rise").local_position();
    // Captured by value, because the handler runs after this function has returned.
    hud.OnPress(widget, [tip, rise, talent_id, round_up](Object& pressed, bool down) {
        const t_talent* talent = Config::get_t_talent(talent_id);
        tip->SetActive(down && talent && BattlePlayers::me);
        if (!tip->active()) return;
        // A talent not yet owned is described at level 1.
        const int level = std::max(TalentLevel(BattlePlayers::me->player, talent_id), 1);
        const double value = TalentValue(*talent, level);
        tip->Get<Label>("talentDescBlock")
            .SetText(TalentEffect(*talent, round_up ? std::ceil(value) : value));
        // Put on the widget first; the rise is then added in local units.
        tip->SetPosition(pressed.position());
        tip->SetLocalPosition(tip->local_position() + rise);
    });
}

}  // namespace game
