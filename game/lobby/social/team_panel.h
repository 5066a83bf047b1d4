#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/net/proto/fwd.h"
#include "game/net/proto/team.pb.h"
#include "game/shell/prelude.h"

namespace game {

/// The face the team screen shows.
enum class TeamPanelType : int { main_panel = 0, Team_type_panel = 1, TeamList_panel = 2 };
/// A charge team pays a ticket for its match.
enum class TeamCreateType : int { kNone = 0, Free = 1, Charge = 2 };
enum class eMatchOperate : int { eInvalid = 0, eMatch = 1, eCancel = 2 };
/// The `type` of a match notice.
enum class eMatchResult : int { eInvalid = 0, eSuccess = 1, eTimeout = 2, eCreateRoomFail = 3 };
/// The `status` of a listed team.
enum class eTeamStatus : int { eInvalid = 0, eIdle = 1, eMatching = 2 };
/// The pages of the invitation side: the friends among the players free to join, or all of them.
enum class InvertMemberType : int { Friend = 0, Recommend = 1 };

/// One invitation countdown.
struct InvertItem {
    int time = 0;        ///< Seconds left; 0 when none runs.
    Ref<Label> uILabel;  ///< Of the row that showed the player last.
};

/// The team screen: the choice of a team type, the list of open teams, and the team itself, whose leader
/// starts and cancels the match that sends the whole party into one battle. `{}` opens the choice;
/// `{msg_team}` is passed by whoever opens it for a team that its own reply handler then shows.
class TeamPanel : public BEventListener {
public:
    /// Set on creation and never cleared: test it before use.
    static inline Ref<TeamPanel> Instance;

    static constexpr int kMostMembers = 5;

    void OnInit() override;
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    // The social pushes that the hub passes on; the team screen has nothing to change for them.
    void SMSG_SOCIAL_STAT(const protocol::game::smsg_social_stat& /*stat*/) {}
    void SMSG_SOCIAL_DELETE(const protocol::game::smsg_social_delete& /*deleted*/) {}
    void SMSG_SOCIAL_ADD(const protocol::game::smsg_social_add& /*added*/) {}
    void SMSG_SOCIAL_BLACK(const protocol::game::smsg_social_add& /*blocked*/) {}

    TeamPanelType face() const { return curTeamPanelType; }
    const protocol::game::msg_team& team() const { return cur_team_msg; }
    uint64_t leader() const { return leader_guid; }
    bool matching() const { return curMatchOperate == eMatchOperate::eMatch; }

    // team_panel.cpp: the faces, the members and the match.
private:
    void Click(Object& button);
    void SetPanelState(TeamPanelType type);
    void SMSG_TEAM_CREATE(const protocol::game::smsg_team_create& reply);
    void SMSG_TEAM_JOIN(const protocol::game::smsg_team_join& reply);
    void SMSG_TEAM_OTHER_JOIN(const protocol::game::smsg_team_other_join& notice);
    void SMSG_TEAM_EXIT(const protocol::game::smsg_team_exit& notice);
    void SMSG_TEAM_KICK(const protocol::game::smsg_team_kick& notice);
    void SMSG_MATCH_TEAM_OP(const protocol::game::smsg_hall_match_team& state);
    void SMSG_MATCH_TEAM_NOTICE(const protocol::game::smsg_hall_team_match_notice& notice);

    bool IsLeader() const;
    /// Shows the team after each change of its members.
    void TeamChanged();
    void UpdateMemerData(const google::protobuf::RepeatedPtrField<protocol::game::msg_team_member>& members);
    void ShowStartLabel();
    void CMSG_MATCH_TEAM_OP();
    void RefreshMatchingTime();
    void UpdateTime();
    void Back();
    /// True, after telling the player, while the team is matching.
    bool InvalidOperation() const;
    void BackSure();
    void ReturnHall();
    void Recharge();
    void RechargeSure();
    /// A recharge page is the shop's; leaving the team is all that happens here.
    void JumpRecharge() {}
    void CMSG_TEAM_KICK(Object& button);
    static void CMSG_TEAM_CREATE(TeamCreateType type);

    // team_panel_social.cpp: the list of teams, the invitations and the team's chat.

    void SetTeamListPageBtn(TeamCreateType type);
    static void CMSG_TEAM_LIST(TeamCreateType type);
    void SMSG_TEAM_LIST(const protocol::game::smsg_team_list& list);
    void UpdateTemaListData(const google::protobuf::RepeatedPtrField<protocol::game::msg_team_info>& teams);
    void JoinTeam(Object& button);
    void CMSG_TEAM_JOIN(uint64_t leader);
    void SelectInvitePage(InvertMemberType type);
    void SMSG_TEAM_TUIJIAN(const protocol::game::smsg_team_tuijian& reply);
    void UpdateTuiJianData();
    static void UpdateInvertState(Label& label, int seconds);
    void InvertPlayer(Object& button);
    void SMSG_TEAM_INVERT_FROM(const protocol::game::smsg_team_invert_from& reply);
    void SMSG_ERROR(const protocol::game::smsg_error& error);
    void StartCountdown(uint64_t guid);
    void StepCountdowns();
    void CMSG_TEAM_CHAT();
    void SMSG_TEAM_CHAT(const protocol::game::smsg_team_chat& line);
    bool IsMember(uint64_t guid) const;

    TeamPanelType curTeamPanelType = TeamPanelType::Team_type_panel;
    protocol::game::msg_team cur_team_msg;
    int cur_team_id = 0;
    uint64_t leader_guid = 0;
    TeamCreateType curTeamCreateType = TeamCreateType::Free;
    eMatchOperate curMatchOperate = eMatchOperate::eInvalid;
    bool IsUpdateMatching = false;
    int curMatchTime = 0;
    /// 1 while a leave or recharge question is open; only that value is read.
    int exit_code_ = 0;
    std::vector<Ref<Object>> MemberList;

    std::vector<Ref<Object>> page_t_btns;
    std::vector<protocol::game::msg_team_info> TeamList;
    std::vector<Ref<Object>> TeamInfoList;

    InvertMemberType curInvertMemberType = InvertMemberType::Recommend;
    std::vector<protocol::game::msg_team_player> TuijianPlayersList;
    std::vector<Ref<Object>> InvertList;
    std::map<uint64_t, InvertItem> invertDic;
    uint64_t curInvertPlayerGuid = 0;
};

}  // namespace game
