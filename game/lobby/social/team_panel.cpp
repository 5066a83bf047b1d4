/*
 * Runs the team screen: choosing a team type, showing the current team, and matching, leaving and
 * kicking. Clicks mostly send requests, and the reply handlers then update cur_team_msg and
 * redraw, so the screen follows the server's answer and not the click. TeamChanged is the usual
 * way to redraw: it rebuilds the member slots and asks for a new invitation list. While
 * curMatchOperate says the team is matching, the back button, kicks and invitations are refused.
 * One repeating timer drives both the matching clock and the invitation countdowns.
 */
#include "game/lobby/social/team_panel.h"

#include <algorithm>

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

// Nothing reads this constant. It exists so that its initializer runs at static initialization,
// hence the attribute against an unused warning.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("TeamPanel", TeamPanel::Instance);

using namespace protocol::game;

// A zero-based position in Config::t_mode, not an id, so reordering that table would change which
// ticket price is shown.
constexpr size_t kChargeModeRow = 2;
constexpr float kTickSeconds = 1;

// The order must match the values of TeamPanelType, because SetPanelState compares a position in
// this array with the enum's number: Team_type_panel is 1 and so is its place here.
const char* const kFaces[] = {"main_panel", "Team_type_panel", "TeamList_panel"};

}  // namespace

void TeamPanel::OnInit() {
    Instance = this;
    GUIRoot::ShowGUI("BackPanel", {static_cast<int>(BackPanel::kNameOnly)});
    // This object is only the template that UpdateMemerData clones into the grid, so it stays
    // hidden itself.
    Child("main_panel/member_item").SetActive(false);

    // Position 2 needs at least three rows. With fewer, the ticket text stays as it was.
    if (Config::t_mode.size() > kChargeModeRow) {
        SetText("main_panel/Anchor_center/match_dec",
                Config::Format(Config::get_t_ui_string("BattlePanel_171"),
                               {self::getNumRate(Config::t_mode[kChargeModeRow]->ticketCostNum)}));
    }

    for (const char* button :
         {"main_panel/Anchor_right/friend_btn", "main_panel/Anchor_right/random_btn",
          "main_panel/Anchor_center/start_btn", "main_panel/Anchor_bottom_left/chat_btn",
          "Team_type_panel/Teams/free_c_btn", "Team_type_panel/Teams/charge_c_btn",
          "Team_type_panel/Teams/Join_btn", "TeamList_panel/btns/refresh_btn",
          "TeamList_panel/btns/free_create_btn", "TeamList_panel/btns/charge_create_btn"})
        OnClick(button, &TeamPanel::Click);
    for (const Ref<Object>& tab : Child("TeamList_panel/left_panel").children()) {
        if (tab->name() == "bg") continue;
        // The order of the children matters: SetTeamListPageBtn finds a tab by its position here,
        // so the free tab must come first and the charge tab second, with "bg" left out of the
        // count.
        page_t_btns.push_back(tab);
        OnClick(tab, &TeamPanel::Click);
    }

    OnMessage(BackPanel::kBackMessage, &TeamPanel::Back);
    OnMessage(BackPanel::kRechargeMessage, &TeamPanel::Recharge);
    OnReply(opclient_t::SMSG_TEAM_CREATE, &TeamPanel::SMSG_TEAM_CREATE);
    OnReply(opclient_t::SMSG_TEAM_JOIN, &TeamPanel::SMSG_TEAM_JOIN);
    OnReply(opclient_t::SMSG_TEAM_OTHER_JOIN, &TeamPanel::SMSG_TEAM_OTHER_JOIN);
    OnReply(opclient_t::SMSG_TEAM_EXIT, &TeamPanel::SMSG_TEAM_EXIT);
    OnReply(opclient_t::SMSG_TEAM_KICK, &TeamPanel::SMSG_TEAM_KICK);
    OnReply(opclient_t::SMSG_MATCH_TEAM_OP, &TeamPanel::SMSG_MATCH_TEAM_OP);
    OnReply(opclient_t::SMSG_MATCH_TEAM_NOTICE, &TeamPanel::SMSG_MATCH_TEAM_NOTICE);
    OnReply(opclient_t::SMSG_TEAM_LIST, &TeamPanel::SMSG_TEAM_LIST);
    OnReply(opclient_t::SMSG_TEAM_TUIJIAN, &TeamPanel::SMSG_TEAM_TUIJIAN);
    OnReply(opclient_t::SMSG_TEAM_CHAT, &TeamPanel::SMSG_TEAM_CHAT);
    OnReply(opclient_t::SMSG_TEAM_INVERT_FROM, &TeamPanel::SMSG_TEAM_INVERT_FROM);
    OnReply(opclient_t::SMSG_ERROR, &TeamPanel::SMSG_ERROR);
    // A server that lost the link has let the team go by the time it signs the player in again.
    OnReply(opclient_t::SMSG_LOGIN_PLAYER, &TeamPanel::ReturnHall);
    AddRepeatTimer("TeamPanel", &TeamPanel::UpdateTime, kTickSeconds, kTickSeconds);
    SetPanelState(curTeamPanelType);
}

void TeamPanel::OnParam(const Params& param) {
    // A team handed over here is shown by this panel's own reply handler, later in the same dispatch.
    if (param.empty()) SetPanelState(TeamPanelType::Team_type_panel);
}

void TeamPanel::OnDestroy() {
    exit_code_ = 0;
    // The name must equal the one given to AddRepeatTimer in OnInit. The timer calls a method of
    // this panel, so it has to end with it.
    RemoveRepeatTimer("TeamPanel");
}

// Buttons are told apart by object name alone, so a renamed button in the layout also needs a
// change here and in OnInit. A name that matches nothing is ignored.
void TeamPanel::Click(Object& button) {
    const std::string& name = button.name();
    if (name == "free_c_btn" || name == "free_create_btn") return CMSG_TEAM_CREATE(TeamCreateType::Free);
    if (name == "charge_c_btn" || name == "charge_create_btn")
        return CMSG_TEAM_CREATE(TeamCreateType::Charge);
    if (name == "Join_btn" || name == "free_t_btn") return SetTeamListPageBtn(TeamCreateType::Free);
    if (name == "charge_t_btn") return SetTeamListPageBtn(TeamCreateType::Charge);
    if (name == "refresh_btn") return CMSG_TEAM_LIST(curTeamCreateType);
    if (name == "friend_btn") return SelectInvitePage(InvertMemberType::Friend);
    if (name == "random_btn") return SelectInvitePage(InvertMemberType::Recommend);
    if (name == "chat_btn") return CMSG_TEAM_CHAT();
    // One button has two uses: for the leader it starts or cancels the match, for other members it
    // leaves the team by way of Back's question.
    if (name == "start_btn") {
        if (IsLeader()) return CMSG_MATCH_TEAM_OP();
        return Back();
    }
}

void TeamPanel::SetPanelState(TeamPanelType type) {
    curTeamPanelType = type;
    for (int face = 0; face < std::ssize(kFaces); ++face)
        SetActive(kFaces[face], face == static_cast<int>(type));
}

void TeamPanel::CMSG_TEAM_CREATE(TeamCreateType type) {
    cmsg_team_create request;
    request.set_team_type(static_cast<int>(type));
    GameTcp::Send(opclient_t::CMSG_TEAM_CREATE, request, {opclient_t::SMSG_TEAM_CREATE});
}

void TeamPanel::SMSG_TEAM_CREATE(const smsg_team_create& reply) {
    SetPanelState(TeamPanelType::main_panel);
    // The creator leads the team. This is set before TeamChanged, whose drawing asks IsLeader
    // about the kick buttons and the start label.
    leader_guid = self::player->guid();
    cur_team_msg = reply.team();
    cur_team_id = reply.team().team_id();
    TeamChanged();
}

void TeamPanel::SMSG_TEAM_JOIN(const smsg_team_join& reply) {
    // The team has to be stored before TeamChanged, which draws from cur_team_msg. The leader is
    // not set here: CMSG_TEAM_JOIN has noted the guid, and UpdateMemerData takes it again from the
    // member types.
    cur_team_msg = reply.team();
    cur_team_id = reply.team().team_id();
    SetPanelState(TeamPanelType::main_panel);
    TeamChanged();
}

void TeamPanel::SMSG_TEAM_OTHER_JOIN(const smsg_team_other_join& notice) {
    *cur_team_msg.add_member() = notice.member();
    UpdateMemerData(cur_team_msg.member());
    prompts::ShowNotice(Config::Format(ScriptText("TeamPanel_016"), {notice.member().player().name()}));
    // Asking for the list again lets the newcomer drop out of the invitation rows once the reply
    // arrives. It also moves the player from the friends' page to the recommended one.
    SelectInvitePage(InvertMemberType::Recommend);
}

void TeamPanel::TeamChanged() {
    UpdateMemerData(cur_team_msg.member());
    SelectInvitePage(InvertMemberType::Recommend);
}

bool TeamPanel::IsLeader() const { return leader_guid == self::player->guid(); }

// Redraws all slots from the member list. The slots are cloned on the first call and reused
// afterwards; each call first hides their parts, so nothing remains of a member who left or moved
// up.
void TeamPanel::UpdateMemerData(const google::protobuf::RepeatedPtrField<msg_team_member>& members) {
    Object& grid = Child("main_panel/Ancheor_member/Grid");
    if (MemberList.empty()) {
        for (int slot = 0; slot < kMostMembers; ++slot) {
            Object& copy = Child("main_panel/member_item").Clone(grid);
            // The name is the slot's index, and slot i shows member i. CMSG_TEAM_KICK turns the
            // name back into a member, so this pairing must hold.
            copy.SetName(std::to_string(slot));
            copy.SetLocalScale(Vec3(1));
            MemberList.emplace_back(copy);
        }
    }
    for (const Ref<Object>& slot : MemberList) {
        for (const char* part : {"del", "add", "sex", "icon", "icon_title", "name"})
            slot->Child(part).SetActive(false);
    }
    // The leader is looked up in a pass of its own because the filling below calls IsLeader for
    // each slot. In a single pass, slots filled before the leader's would be judged by the
    // previous leader.
    for (const msg_team_member& member : members) {
        if (member.member_type() == rules::kTeamLeader) leader_guid = member.player().guid();
    }
    for (int i = 0; i < std::ssize(MemberList); ++i) {
        Object& slot = *MemberList[i];
        slot.SetActive(true);
        // With three members, slots 0 to 2 are filled and slots 3 and 4 show the add sign. Members
        // beyond kMostMembers would get no slot.
        if (i >= members.size()) {
            slot.Child("add").SetActive(true);
            continue;
        }
        const msg_team_member& member = members[i];
        slot.Child("icon").SetActive(true);
        if (const t_role* role = Config::get_t_role(member.player().role_id()))
            IconPanel::Instance->ModifyIcon(slot, role->icon);
        SetText(slot.Child("name"), member.player().name());
        slot.Child("name").SetActive(true);
        slot.Child("icon_title").SetActive(member.member_type() == rules::kTeamLeader);
        // Only the leader sees kick buttons, and none on their own slot.
        if (IsLeader() && member.player().guid() != self::player->guid()) {
            slot.Child("del").SetActive(true);
            OnClick(slot.Child("del"), &TeamPanel::CMSG_TEAM_KICK);
        }
    }
    grid.Get<Grid>().Reposition();
    SetActive("main_panel/Anchor_center/match_dec",
              cur_team_msg.team_type() == static_cast<int>(TeamCreateType::Charge));
    // This puts the resting label back even during a match; the next timer tick then writes the
    // matching clock over it.
    ShowStartLabel();
}

void TeamPanel::ShowStartLabel() {
    SetText("main_panel/Anchor_center/start_btn/Label", IsLeader()
                                                            ? Config::get_t_ui_string("BattlePanel_165")
                                                            : Config::get_t_ui_string("TeamPanel_024"));
}

void TeamPanel::CMSG_MATCH_TEAM_OP() {
    if (!IsLeader()) {
        Log::Info("only the leader starts a match");
        return;
    }
    cmsg_hall_match_team request;
    request.set_team_id(cur_team_id);
    // The same request starts and cancels: the opposite of the present state is asked for. The
    // state itself changes only when SMSG_MATCH_TEAM_OP arrives.
    request.set_op(static_cast<int>(matching() ? eMatchOperate::eCancel : eMatchOperate::eMatch));
    GameTcp::Send(opclient_t::CMSG_MATCH_TEAM_OP, request, {opclient_t::SMSG_MATCH_TEAM_OP});
}

void TeamPanel::SMSG_MATCH_TEAM_OP(const smsg_hall_match_team& state) {
    curMatchOperate = static_cast<eMatchOperate>(state.op());
    if (curMatchOperate == eMatchOperate::eMatch) {
        IsUpdateMatching = true;
        // RefreshMatchingTime adds a second before it draws, so from 0 the label shows 1s at once
        // and 2s at the next tick.
        curMatchTime = 0;
        RefreshMatchingTime();
    } else if (curMatchOperate == eMatchOperate::eCancel) {
        IsUpdateMatching = false;
        ShowStartLabel();
    }
}

// This advances the clock as well as drawing it, so an additional call would make the time run
// ahead by one second.
void TeamPanel::RefreshMatchingTime() {
    if (!IsUpdateMatching) return;
    ++curMatchTime;
    const std::string text = Config::get_t_ui_string(IsLeader() ? "BattlePanel_166" : "BattlePanel_167");
    SetText("main_panel/Anchor_center/start_btn/Label", fmt::format("{}({}s)", text, curMatchTime));
}

void TeamPanel::UpdateTime() {
    StepCountdowns();
    RefreshMatchingTime();
}

void TeamPanel::SMSG_MATCH_TEAM_NOTICE(const smsg_hall_team_match_notice& notice) {
    prompts::HideMask();
    // The code is a seat's secret, so it stays out of the log.
    Log::Info("team match notice {}: battle at {}:{}, state at {}:{}", notice.type(), notice.udp_ip(),
              notice.udp_port(), notice.tcp_ip(), notice.tcp_port());
    // Matching ends whatever the result, before the switch, so that the timer stops writing the
    // label and matching() no longer blocks the back button.
    curMatchOperate = eMatchOperate::eInvalid;
    IsUpdateMatching = false;
    switch (static_cast<eMatchResult>(notice.type())) {
        case eMatchResult::eSuccess:
            if (notice.code().empty()) {
                Log::Info("a team match was found without a battle code");
                return;
            }
            // The team screen closes first, then the code and the state endpoint are put in place,
            // and only then does the battle connection start, so both are ready when the link
            // comes up.
            ReturnHall();
            self::battle_code = notice.code();
            // The state link connects from this endpoint once the battle link is up.
            BattleStateTcp::Init(notice.tcp_ip(), notice.tcp_port());
            BattleTcp::Connect(notice.udp_ip(), notice.udp_port());
            return;
        case eMatchResult::eTimeout:
        case eMatchResult::eCreateRoomFail:
            SetText("main_panel/Anchor_center/start_btn/Label", Config::get_t_ui_string("BattlePanel_165"));
            return;
        case eMatchResult::eInvalid:
            return;
    }
}

void TeamPanel::Back() {
    // Outside the team's own face there is no team to leave, so the screen closes without a
    // question or a request.
    if (curTeamPanelType != TeamPanelType::main_panel) {
        GUIRoot::HideGUI("BackPanel", true);
        CloseSelf();
        GUIRoot::ShowGUI("HallPanel", {});
        return;
    }
    if (InvalidOperation()) return;
    // Marks the question as open. If the team ends meanwhile, through a found match or a new
    // sign-in, ReturnHall sees the 1 and hides the question too. Declining sets it back to 0.
    exit_code_ = 1;
    GUIRoot::ShowGUI("SelectPanel", {ScriptText("TeamPanel_006"),
                                     ScriptText("TeamPanel_007"),
                                     {this, &TeamPanel::BackSure},
                                     ScriptText("TeamPanel_008"),
                                     {this, [this] { exit_code_ = 0; }}});
}

bool TeamPanel::InvalidOperation() const {
    if (!matching()) return false;
    prompts::ShowNoticeKey("ERROR_019");
    return true;
}

void TeamPanel::BackSure() {
    // The team may have started matching while the question was open.
    if (InvalidOperation()) return;
    // Any value but 1 tells ReturnHall that no question is open. The screen stays until
    // SMSG_TEAM_EXIT names this player.
    exit_code_ = 2;
    GameTcp::Send(opclient_t::CMSG_TEAM_EXIT, {opclient_t::SMSG_TEAM_EXIT});
}

void TeamPanel::Recharge() {
    exit_code_ = 1;
    GUIRoot::ShowGUI("SelectPanel", {ScriptText("TeamPanel_009"),
                                     ScriptText("TeamPanel_007"),
                                     {this, &TeamPanel::RechargeSure},
                                     ScriptText("TeamPanel_008"),
                                     {this, [this] { exit_code_ = 0; }}});
}

void TeamPanel::RechargeSure() {
    // As in BackSure, the value only has to differ from 1, and the screen closes when the exit
    // reply comes.
    exit_code_ = 3;
    GameTcp::Send(opclient_t::CMSG_TEAM_EXIT, {opclient_t::SMSG_TEAM_EXIT});
    JumpRecharge();
}

void TeamPanel::SMSG_TEAM_EXIT(const smsg_team_exit& notice) {
    if (notice.player_guid() == self::player->guid()) return ReturnHall();
    leader_guid = notice.leader_guid();
    auto& members = *cur_team_msg.mutable_member();
    const auto gone = std::ranges::find_if(members, [&](const msg_team_member& member) {
        return member.player().guid() == notice.player_guid();
    });
    // The search may find nobody, and erasing the end iterator would be undefined behaviour.
    if (gone != members.end()) members.erase(gone);
    // The stored member type has to follow the new leader, because UpdateMemerData derives both
    // leader_guid and the title icon from it. If A leads B and C and leaves with B named as
    // leader, A is erased, B becomes kTeamLeader, and the redraw puts the title on B's slot.
    for (msg_team_member& member : members) {
        if (member.player().guid() == notice.leader_guid()) member.set_member_type(rules::kTeamLeader);
    }
    TeamChanged();
}

// Shared by the player's own exit, a found match and a new sign-in, so it must work whether or not
// a question is open.
void TeamPanel::ReturnHall() {
    if (exit_code_ == 1) GUIRoot::HideGUI("SelectPanel", true);
    GUIRoot::HideGUI("BackPanel", true);
    CloseSelf();
    GUIRoot::ShowGUI("HallPanel", {});
}

void TeamPanel::CMSG_TEAM_KICK(Object& button) {
    if (InvalidOperation()) return;
    // The button is a child of its slot, whose name is the member's index. The check below covers
    // a team that has fewer members than that index by now.
    const int slot = engine::ParseNumber<int>(button.parent()->name());
    if (slot >= cur_team_msg.member_size()) return;
    cmsg_team_kick request;
    request.set_target_guid(cur_team_msg.member(slot).player().guid());
    GameTcp::Send(opclient_t::CMSG_TEAM_KICK, request, {opclient_t::SMSG_TEAM_KICK});
}

void TeamPanel::SMSG_TEAM_KICK(const smsg_team_kick& notice) {
    if (notice.player_guid() != self::player->guid()) {
        auto& members = *cur_team_msg.mutable_member();
        const auto gone = std::ranges::find_if(members, [&](const msg_team_member& member) {
            return member.player().guid() == notice.player_guid();
        });
        if (gone != members.end()) members.erase(gone);
        return TeamChanged();
    }
    // A kicked player stays on the team screen, back at the choice of a team type, and not in the
    // hall. Emptying the team makes IsMember false for everyone.
    prompts::ShowNoticeKey("TeamPanel_018");
    SetPanelState(TeamPanelType::Team_type_panel);
    cur_team_msg = msg_team();
}

}  // namespace game
