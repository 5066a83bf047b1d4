/*
 * Runs the lobby's main screen. OnInit creates the parts, prepares the role scene, binds buttons
 * and server replies, and starts a short repeating refresh. A button may open something over the
 * hall, replace the hall through LeaveFor, or send a request whose reply handler makes the change
 * later. `Instance` lets static calls such as ShowTip reach the open hall.
 */
#include "game/lobby/hall/hall_panel.h"

#include <algorithm>

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "engine/scene/camera.h"
#include "game/data/self.h"
#include "game/data/tables/role_tables.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/hall/hall_buttons.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/lobby/hall/set_panel.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/social/social.h"
#include "game/net/prompts.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/mail.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/net/proto/social.pb.h"
#include "game/net/proto/team.pb.h"
#include "game/shell/map_manager.h"
#include "game/shell/platform_config.h"

namespace game {

namespace {

// The value itself is not needed; the constant exists so that the call runs during static
// initialisation.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep(
    "HallPanel", HallPanel::Instance, HallPanel::tip_battle_message, HallPanel::tip_battle_flag);

}  // namespace
namespace {

using namespace protocol::game;

constexpr float kRefreshSeconds = 0.1f;
constexpr int kRoleCameraDegrees = 47;

constexpr std::pair<const char*, const char*> kFullScreens[] = {
    {hall_button::kItems, "ItemPanel"},           {hall_button::kTasks, "LevelTask"},
    {hall_button::kRoles, "RolePanel"},           {hall_button::kAchievements, "NewAchievePanel"},
    {hall_button::kChests, "ChestShowPanel"},     {hall_button::kRanks, "RankPanel"},
    {hall_button::kNftRewards, "NftRewardPanel"},
};

/// The pop-ups that the offers' roles would stand in front of.
constexpr std::string_view kPopUps[] = {"GainPanel", "DetailPanel", "SelectPanel", "LevelUpPanel"};

// Dresses a suggested player as a relation, so that FriendPanel can be given a list of `Social`.
// The one guid fills all three id fields, while level, type and gold are fixed values that do not
// come from the message. The text under "HallPanel_024" has to be a number, since it is parsed for
// `verify`.
Social AsRelation(const msg_team_player& player) {
    return {.guid = player.guid(),
            .player_guid = player.guid(),
            .target_guid = player.guid(),
            .name = player.name(),
            .cup = player.cup(),
            .avatar = player.avatar(),
            .toukuang = player.toukuang(),
            .level = 1,
            .sex = player.sex(),
            .stype = 3,
            .gold = 50,
            .verify = engine::ParseNumber<int>(ScriptText("HallPanel_024"))};
}

}  // namespace

void HallPanel::OnInit() {
    // Has to come before ShowTip below, which returns at once while `Instance` is empty.
    Instance = this;
    ShowInvitations();
    // The parts are optionals that the handlers and the refresh use without a check, so all of
    // them are filled before anything is bound or timed.
    red_dots_.emplace(object());
    chat_.emplace(Child("Anchor_bottom_left/chat_panel"));
    modes_.emplace(*this);
    battle_items_.emplace(*this);
    offers_.emplace(*this);

    GUIRoot::ShowGUI("TopPanel", {});
    AchieveAnimation::OpenBG();
    SetUpScene();
    BindButtons();
    AddRepeatTimer("HallPanel", &HallPanel::Refresh, kRefreshSeconds, kRefreshSeconds);
    RegisterMessage();

    RefreshChest();
    CheckConnect();
    ShowTip();
    ResumeBrokenBattle();
}

void HallPanel::SetUpScene() {
    HallScene::Instance().AddRole();
    HallScene::Instance().AddFashion();
    LuaHelper::GetMapManager()->SetTargetCam(HallScene::kCameraOffset);
    // Without this object `m_role_camera_` stays empty, and OnUpdate leaves it alone.
    if (const Ref<Object> holder = engine::World::Current().FindByName("Camera_UIRole")) {
        m_role_camera_ = holder->Get<engine::Camera>();
        // Whole multiples of the design height only.
        const int heights = GUIRoot::height / GUIRoot::kDesignHeight;
        // At one and a half design heights the division gives 1 and the angle stays 47; at exactly
        // two it becomes 94.
        m_role_camera_->field_of_view = static_cast<float>(kRoleCameraDegrees * heights);
    }
    OnDrag(object(), [](Vec2 delta) { HallScene::Instance().Roll(delta.x); });
}

void HallPanel::BindButtons() {
    using namespace hall_button;
    SetActive(kNftRewards, true);
    if (platform_config_common::m_platform == "android_kelptor") SetActive(kVip, false);

    for (const auto& [button, panel] : kFullScreens) {
        // The init-capture copies the pointer out of the loop's binding. It points to a string
        // literal, so it stays valid for as long as the handler does.
        OnClick(button, [this, panel = panel] { LeaveFor(panel); });
    }
    OnClick(
        kPlay, [this] { modes_->OpenModePanel(); }, "battle_start");
    OnClick(kBattleItems, [this] { battle_items_->OpenItemPanel(); });
    OnClick(kVip, [this] { offers_->InitVipPanel(); });
    OnClick(kSignIn, &HallPanel::OpenSignIn);
    OnClick(kChat, [] { GUIRoot::ShowGUI("ChatPanel", {}); });
    OnClick(kSettings, [] { GUIRoot::ShowGUI("SetPanel", {SetPanel::kOnMenu}); });
    // Opens nothing by itself: the hall stays until the reply reaches SMSG_POST_LOOK, which
    // switches to the mail screen.
    OnClick(kMail, [] { GameTcp::Send(opclient_t::CMSG_POST_LOOK, {opclient_t::SMSG_POST_LOOK}); });
    OnClick(kFriends, [] { FriendPanel::SocialLook(self::kFriendList); });
}

void HallPanel::RegisterMessage() {
    OnReply(opclient_t::ERROR_RECHARGE, &HallPanel::ERROR_RECHARGE);
    OnReply(opclient_t::SMSG_RECHARGE, &HallPanel::SMSG_RECHARGE);
    OnReply(opclient_t::SMSG_SINGLE_BATTLE, &HallPanel::SMSG_SINGLE_BATTLE);
    OnReply(opclient_t::SMSG_POST_LOOK, &HallPanel::SMSG_POST_LOOK);
    OnReply(opclient_t::SMSG_TEAM_CREATE, &HallPanel::SMSG_TEAM_CREATE);
    OnReply(opclient_t::SMSG_SOCAIL_LOOK, &HallPanel::SMSG_SOCAIL_LOOK);
    OnReply(opclient_t::SMSG_TEAM_TUIJIAN, &HallPanel::SMSG_TEAM_TUIJIAN);
    // The message type is spelled out because it cannot be deduced from a lambda with an `auto`
    // parameter.
    OnReply<smsg_vip_reward>(opclient_t::SMSG_VIP_REWARD,
                             [this](const auto& reply) { offers_->SMSG_VIP_REWARD(reply); });
    OnReply(opclient_t::SMSG_ADVERTISEMENT, &HallPanel::SMSG_ADVERTISEMENT);
    OnMessage("team_join_msg", &HallPanel::TeamJoin);
}

// The role scene is shared and the top bar is a panel of its own, so both are cleared explicitly
// when the hall goes.
void HallPanel::OnDestroy() {
    HallScene::Instance().RemoveFashion();
    HallScene::Instance().RemoveUIRole();
    GUIRoot::HideGUI("TopPanel", true);
}

void HallPanel::ShowInvitations() {
    if (NoticePanel::Instance) NoticePanel::Instance->FollowHall();
}

void HallPanel::OnUpdate() {
    // Despite its name this is no reply handler: it is polled here and in Refresh, and so must
    // cost little when no message waits.
    SMSG_HAS_BATTLE();
    // One open pop-up out of the four is enough to switch the camera off.
    if (m_role_camera_) m_role_camera_->SetEnabled(std::ranges::none_of(kPopUps, &GUIRoot::HasGUI));
}

void HallPanel::Refresh() {
    RefreshChest();
    SMSG_HAS_BATTLE();
}

void HallPanel::ShowTip() {
    if (!Instance) return;
    Instance->red_dots_->ShowCounts();

    kez::player_t& player = *self::player;
    if (self::old_level < player.level()) {
        // The new level is stored as the old one is read, so going from 4 to 6 shows one panel
        // with 4 and 6, and the next call moves on to achievements.
        const int old_level = std::exchange(self::old_level, player.level());
        GUIRoot::ShowGUI("LevelUpPanel", {old_level, player.level(), true});
    } else {
        AchieveAnimation::CheckHallAchieve(false);
    }
    // Writes back to the shared player, so a count of -1 reads as 0 everywhere afterwards.
    player.set_duobao_num(std::max(player.duobao_num(), 0));
    player.set_advertisement_num(std::max(player.advertisement_num(), 0));
}

void HallPanel::GrayLabel(Label& label) {
    label.gradient.enabled = false;
    label.effect = Label::Effect::kNone;
    label.SetColor(Color::Rgb(0xB5B5B5));
}

void HallPanel::RoleToHall(int get_type) {
    if (get_type == t_role::kByVipCard) offers_->InitVipPanel();
    if (get_type == t_role::kByFirstRecharge) offers_->InitFirstPanel();
}

void HallPanel::CheckConnect() {
    if (!GameTcp::Isconnect())
        prompts::ShowDialogKey("HallPanel_018", "HallPanel_019", {kForever, &GameTcp::ReConnect});
}

void HallPanel::LeaveFor(const std::string& panel, const Params& param) {
    // The hall closes while both references are still needed, so callers pass temporaries or
    // locals, not members of the hall.
    CloseSelf();
    GUIRoot::ShowGUI(panel, param);
}

void HallPanel::SMSG_TEAM_CREATE(const smsg_team_create& reply) {
    NoticePanel::Instance->FiniInvert();
    GUIRoot::ShowGUI("TeamPanel", {reply.team()});
    CloseSelf();
}

void HallPanel::SMSG_TEAM_TUIJIAN(const smsg_team_tuijian& reply) {
    // While a battle connection is up the suggestions are dropped and the hall stays.
    if (BattleTcp::Isconnect()) return;
    std::vector<Social> players;
    std::ranges::transform(reply.players(), std::back_inserter(players), AsRelation);
    LeaveFor("FriendPanel", {players});
}

void HallPanel::SMSG_POST_LOOK(const smsg_post_look& reply) {
    LeaveFor("MailPanel", {std::vector(reply.posts().begin(), reply.posts().end())});
}

void HallPanel::SMSG_SOCAIL_LOOK(const smsg_social_look& reply) {
    // Only the first list feeds the notices. The count belongs to this hall, so a newly built one
    // starts again at 0.
    if (friend_request++ == 0) {
        for (const kez::social_t& relation : reply.socials()) NoticePanel::LoadSocialMsg(relation);
    }
    LeaveFor("FriendPanel", {std::vector(reply.socials().begin(), reply.socials().end())});
}

}  // namespace game
