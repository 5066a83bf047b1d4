/*
 * Presents a list of won roles one at a time on the hall scene's stage while the named panels are
 * hidden. OnParam moves the camera there and shows the first role, and each confirmation advances
 * the index until the list ends. Close then restores the camera and the panels before the rewards
 * or the hall open. A team-join message takes the same Close path but skips those later steps.
 */
#include "game/lobby/profile/role_get_panel.h"

#include "game/data/tables/config.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/profile/side_camera.h"
#include "game/lobby/shop/share_mode.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/map_manager.h"

namespace game {

void RoleGetPanel::OnInit() {
    mapMgr = LuaHelper::GetMapManager();
    panelMgr = LuaHelper::GetPanelManager();
    name_ = Get<Label>("HechengPanel/Anchor_bottom/name");
    mapMgr->SetTargetCam(SideCameraOffset(*panelMgr));
    OnClick("HechengPanel/Anchor_bottom/ok_btn", &RoleGetPanel::HechengOK);
    OnClick("HechengPanel/Anchor_bottom/share_btn", &RoleGetPanel::Share);
    OnMessage("team_join_msg", &RoleGetPanel::TeamJoin);
}

void RoleGetPanel::OnParam(const Params& param) {
    role_list_ = param.Get<std::vector<self::RolePtr>>(0);
    show_rewards = param.Or<std::vector<Rds>>(2);
    cur_index_ = 0;

    mapMgr->SetVCam(HallScene::kCameraOffset);
    mapMgr->SetCurCam(HallScene::kShowPosition);
    ShowCurrentRole();
    HidePanels(param.Get<std::vector<std::string>>(1));
    SetActive("HechengPanel", true);
}

void RoleGetPanel::ShowCurrentRole() {
    // at() throws on an empty list, so the opener must pass at least one role.
    const int id = role_list_.at(cur_index_)->template_id();
    HallScene::Instance().AddShowRole(id);
    // A role that the tables lack leaves the stage empty, but the player can still go on.
    const t_role* role = Config::get_t_role(id);
    name_->SetText(role ? role->name : "");
    if (role && cur_index_ == 0) IconPanel::InitQualityLabel(name_, role->color % IconPanel::kSpecialQuality);
}

void RoleGetPanel::HidePanels(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name == "HallPanel") replaces_hall_ = true;
        const Ref<Object> panel = GUIRoot::GetPanel(name);
        // Only panels showing now are recorded, so Close does not bring up one that was already
        // hidden.
        if (!panel || !panel->active() || panel.get() == &object()) continue;
        GUIRoot::HideGUI(name, false);
        hide_panel_.push_back(name);
    }
}

void RoleGetPanel::HechengOK() {
    // With three roles the index runs 0, 1, 2; the third confirmation makes it 3 and ends the run.
    if (++cur_index_ < role_list_.size()) return ShowCurrentRole();
    Close();
    // The rewards go up first: they hold the achievement queue, which a new hall would start.
    if (!show_rewards.empty()) GUIRoot::ShowGUI("GainPanel", {show_rewards});
    if (replaces_hall_) ReturnToHall();
    // With rewards up the queue stays held, so it is checked here only when there are none.
    if (show_rewards.empty()) AchieveAnimation::CheckHallAchieve();
}

void RoleGetPanel::Share() { GUIRoot::ShowGUI("SharePanel", {share_mode::kShareOnly, "new_role"}); }

void RoleGetPanel::Close() {
    CloseSelf();
    mapMgr->SetVCam(SideCameraOffset(*panelMgr));
    mapMgr->SetCurCam({});
    HallScene::Instance().RemoveShowRole();
    for (const std::string& name : hide_panel_) {
        if (GUIRoot::HasGUI(name)) GUIRoot::ShowGUI(name);
    }
}

void RoleGetPanel::ReturnToHall() {
    if (!GUIRoot::HasGUI("HallPanel")) GUIRoot::ShowGUI("HallPanel", {});
    LuaHelper::GetMapManager()->SetTargetCam(HallScene::kCameraOffset);
}

}  // namespace game
