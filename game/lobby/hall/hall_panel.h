#pragma once

#include <optional>
#include <string_view>

#include "game/lobby/hall/battle_item_view.h"
#include "game/lobby/hall/chat_preview.h"
#include "game/lobby/hall/mode_picker.h"
#include "game/lobby/hall/offer_views.h"
#include "game/lobby/hall/red_dots.h"
#include "game/shell/s_net_message.h"

namespace engine {
class Camera;
}

namespace game {

/// The lobby's main screen, from which every other screen and every battle starts. A full screen takes its
/// place and shows it again on closing. Each group below is defined in the file that its heading names.
class HallPanel : public BEventListener {
public:
    static inline Ref<HallPanel> Instance;

    // hall_panel.cpp

    void OnInit() override;

    /// Refreshes the red dots, and lets a level-up or else an achievement pop up. Nothing while the hall is
    /// closed.
    static void ShowTip();
    static void GrayLabel(Label& label);
    void RefreshChest() { red_dots_->RefreshChest(); }
    void AchieveRedSign() { red_dots_->AchieveRedSign(); }

    /// Opens the offer that sells roles of this `t_role::get_type`, if the hall has one.
    void RoleToHall(int get_type);

    void SMSG_CHAT(const protocol::game::smsg_chat& chat) { chat_->NewMesssage(chat); }
    void SMSG_SYS_INFO(const protocol::game::smsg_sys_info& info) { chat_->NewSysMessage(info); }

    // hall_panel_battle.cpp

    /// The server's word that a battle of the player's is still running, until a hall has shown it.
    static inline std::optional<s_net_message> tip_battle_message;
    /// That battle has not ended yet.
    static inline bool tip_battle_flag = false;

    // hall_panel_extras.cpp

    /// Opens the unread notice, once, or else the day's sign-in reward.
    void ShowGongGao();
    /// The hall's sign-in button: the unread notice first, else the sign-in days, claimed or not.
    void OpenSignIn();
    /// 0, and a line in the log, for a text that is no number.
    static float tonumber(const std::string& text);

    static void OpenVideo();
    /// What the advertising service calls when a video ends.
    static void handleFinished();
    static void handleSkipped();

private:
    // hall_panel.cpp
    void OnEnable() override { ShowInvitations(); }
    void OnDisable() override { ShowInvitations(); }
    void OnUpdate() override;
    void OnDestroy() override;
    /// The team invitations show while the hall is up.
    static void ShowInvitations();
    void SetUpScene();
    void BindButtons();
    void RegisterMessage();
    void Refresh();
    static void CheckConnect();
    void TeamJoin() { CloseSelf(); }
    /// Destroys the hall, then shows that panel.
    void LeaveFor(const std::string& panel, const Params& param = {});
    void SMSG_TEAM_CREATE(const protocol::game::smsg_team_create& reply);
    void SMSG_TEAM_TUIJIAN(const protocol::game::smsg_team_tuijian& reply);
    void SMSG_POST_LOOK(const protocol::game::smsg_post_look& reply);
    void SMSG_SOCAIL_LOOK(const protocol::game::smsg_social_look& reply);

    // hall_panel_battle.cpp
    void SMSG_SINGLE_BATTLE(const protocol::game::smsg_single_battle& battle);
    /// Offers to rejoin, if a message is waiting.
    void SMSG_HAS_BATTLE();
    static void rebattle(const protocol::game::smsg_has_battle& battle);
    static void ResumeBrokenBattle();

    // hall_panel_extras.cpp
    /// Whether the newest notice was unread and now opens, which it does once a hall.
    bool OpenUnreadNotice();
    void SMSG_ADVERTISEMENT();
    void SMSG_RECHARGE();
    /// A failed purchase leaves the hall nothing to undo.
    void ERROR_RECHARGE() {}

    std::optional<RedDots> red_dots_;
    std::optional<ChatPreview> chat_;
    std::optional<ModePicker> modes_;
    std::optional<BattleItemView> battle_items_;
    std::optional<OfferViews> offers_;

    /// Draws the offers' roles over the interface.
    Ref<engine::Camera> m_role_camera_;
    int gonggao_time = 0;    ///< Notice prompts shown.
    int friend_request = 0;  ///< Friend lists handed to the notice store.
};

}  // namespace game
