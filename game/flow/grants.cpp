/*
 * Books a reply's rewards and roles in the player store and opens the panel that presents them.
 */
#include "game/flow/grants.h"

#include "game/shell/gui_root.h"

namespace game {

void Grants::Book(std::optional<bool> is_show) const {
    for (const Rds& reward : rewards) self::add_reward(reward, is_show);
    for (const self::RolePtr& role : roles) self::add_role(role);
}

void Grants::Show(const std::vector<std::string>& hidden_panels) const {
    // RoleGetPanel receives the rewards as well, so GainPanel opens only when there are no roles.
    if (!roles.empty()) {
        GUIRoot::ShowGUI("RoleGetPanel", {roles, hidden_panels, rewards});
    } else if (!rewards.empty()) {
        GUIRoot::ShowGUI("GainPanel", {rewards});
    }
}

}  // namespace game
