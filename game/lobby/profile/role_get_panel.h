#pragma once

#include <string>
#include <vector>

#include "game/data/self.h"
#include "game/shell/prelude.h"

namespace game {

/// Presents newly won roles one after another, in the hall scene's second clearing:
/// `{roles, names of the panels to hide meanwhile, rewards to show afterwards (optional)}`. See Grants::Show.
class RoleGetPanel : public BEventListener {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;

private:
    void ShowCurrentRole();
    void HidePanels(const std::vector<std::string>& names);
    void HechengOK();
    void Share();
    void TeamJoin() { Close(); }
    /// Closes the pop-up, and gives back the camera and those hidden panels that still exist.
    void Close();
    static void ReturnToHall();

    Ref<MapManager> mapMgr;
    Ref<PanelManager> panelMgr;
    Ref<Label> name_;
    std::vector<self::RolePtr> role_list_;
    size_t cur_index_ = 0;
    std::vector<Rds> show_rewards;
    std::vector<std::string> hide_panel_;  ///< Those that were showing.
    bool replaces_hall_ = false;
};

}  // namespace game
