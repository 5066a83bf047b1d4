#pragma once

#include <deque>
#include <map>
#include <vector>

#include "game/battle/battle_constants.h"
#include "game/battle_view/models/bobjpool.h"

namespace game {

/// The rows of arrows that lead over the ground from the player to a target. They are redrawn every frame,
/// so arrows are reused until the tutorial ends.
class GuideTrails {
public:
    /// Draws or refreshes the trail of an action.
    void draw_current_step_effect(int action_id, WorldPoint target);
    void Hide(int action_id);
    void HideAll();
    void Destroy();

private:
    struct guid_effect_info {
        bool in_use = false;
        Ref<Object> obj;  ///< Empty when the effect is missing.
        int objid = 0;
    };

    guid_effect_info& get_effect();

    bobjpool guidepool;
    std::deque<guid_effect_info> arrows_;
    std::map<int, std::vector<guid_effect_info*>> current_step_effect_;  ///< By action; nearest arrow first.
};

}  // namespace game
