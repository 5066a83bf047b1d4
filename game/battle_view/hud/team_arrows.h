#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle_view/hud/arrow_geometry.h"
#include "game/battle_view/hud/hud_support.h"

namespace game {

/// In a team battle, points at the teammates, by name, and at the boss while they are off screen.
class TeamArrows {
public:
    explicit TeamArrows(BattlePanel& hud);

    /// The list of players has changed.
    void refresh_self_teamer_info();
    /// Ten times a second.
    void update_teamer_guide_arrow();
    /// Empty for one who is no teammate.
    Ref<Label> LabelOf(const std::string& guid) const;

private:
    struct team_arrow_info {
        std::shared_ptr<const BattleAnimal> pt;  ///< The teammate.
        Ref<Object> obj;
    };

    Object& get_teamer_arrow() const;

    Ref<Object> teamer_res_;
    Ref<Object> boss_res_;
    LabelMargins margins_;
    std::vector<team_arrow_info> teamer_arrows_;
};

}  // namespace game
