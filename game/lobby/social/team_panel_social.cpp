// The team screen's list of open teams, its invitations with their countdowns, and the team's chat line.

#include <algorithm>

#include "engine/core/parse_number.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/team_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/error.pb.h"

namespace game {
namespace {

using namespace protocol::game;

// Handles the list of open teams, the invitation list and the team's chat. Each list reply is
// copied into a member vector, and the rows are drawn from that copy; rows are cloned when too few
// exist, hidden when unused and then reused. A row is named after its position in the vector,
// which is how a click handler finds the team or player behind a button. Invitation countdowns are
// kept by guid in invertDic, apart from the rows, so they survive a redraw, and StepCountdowns
// must be called once a second to run them down.
constexpr int kListedTeams = 10;
constexpr int kInvitationSeconds = 30;

}  // namespace

void TeamPanel::SetTeamListPageBtn(TeamCreateType type) {
    for (const Ref<Object>& tab : page_t_btns) tab->Child("highlight").SetActive(false);
    // Free is 1 and lights tab 0; Charge is 2 and lights tab 1. kNone would wrap round to a huge
    // index, which the check below rejects, so no tab lights up.
    const auto index = static_cast<size_t>(type) - 1;
    if (index < page_t_btns.size()) page_t_btns[index]->Child("highlight").SetActive(true);
    // Remembered so that the refresh button asks for the same type again.
    curTeamCreateType = type;
    CMSG_TEAM_LIST(type);
}

void TeamPanel::CMSG_TEAM_LIST(TeamCreateType type) {
    cmsg_team_list request;
    request.set_count(kListedTeams);
    request.set_index(0);
    request.set_team_type(static_cast<int>(type));
    GameTcp::Send(opclient_t::CMSG_TEAM_LIST, request, {opclient_t::SMSG_TEAM_LIST});
}

void TeamPanel::SMSG_TEAM_LIST(const smsg_team_list& list) {
    // The face changes only with the reply, so the list opens with its teams already known.
    SetPanelState(TeamPanelType::TeamList_panel);
    UpdateTemaListData(list.team_list());
    SetActive("TeamList_panel/empty_info", list.all() == 0 || list.team_list().empty());
}

void TeamPanel::UpdateTemaListData(const google::protobuf::RepeatedPtrField<msg_team_info>& teams) {
    TeamList.assign(teams.begin(), teams.end());
    for (const Ref<Object>& row : TeamInfoList) row->SetActive(false);
    Object& grid = Child("TeamList_panel/ScrollView/grid");
    for (int a = 0; a < std::ssize(TeamList); ++a) {
        // Since a grows by one, at most one row is missing at each step. With three rows and five
        // teams, rows 3 and 4 are cloned; if two teams follow later, the other three rows just
        // stay hidden.
        if (std::ssize(TeamInfoList) == a) {
            Object& copy = Child("TeamList_panel/teamItem").Clone(grid);
            copy.SetLocalScale(Vec3(1));
            TeamInfoList.emplace_back(copy);
        }
        Object& row = *TeamInfoList[a];
        const msg_team_info& team = TeamList[a];
        row.SetName(std::to_string(a));
        SetText(row.Child("nameLabel"), team.leader().name());
        const int n = team.player_num();
        // Three members give a green 3 before a white /5, while a full team shows 5/5 in one amber
        // colour.
        SetText(row.Child("numLabel"), n < kMostMembers
                                           ? fmt::format("[06FF00]{}[FFFFFF]/{}[-]", n, kMostMembers)
                                           : fmt::format("[FFC000]{}/{}", n, kMostMembers));
        OnClick(row.Child("Create_btn"), &TeamPanel::JoinTeam);
        row.SetActive(true);
        // Only the matching status disables the button; the number of members affects just the
        // colour above.
        const bool open = team.status() != static_cast<int>(eTeamStatus::eMatching);
        IconPanel::SetIcon(row.Get<Sprite>("Create_btn"), open ? "b1_green" : "Backpack_Buttons_4");
        row.Get<HitBox>("Create_btn").SetEnabled(open);
    }
    grid.Get<Grid>().Reposition();
}

void TeamPanel::JoinTeam(Object& button) {
    // A negative number becomes a huge one in this cast, so the single comparison below rejects
    // both ends.
    const auto position = static_cast<size_t>(engine::ParseNumber<int>(button.parent()->name()));
    if (position < TeamList.size()) CMSG_TEAM_JOIN(TeamList[position].leader().guid());
}

void TeamPanel::CMSG_TEAM_JOIN(uint64_t leader) {
    leader_guid = leader;
    cmsg_team_join request;
    request.set_player_guid(leader);
    GameTcp::Send(opclient_t::CMSG_TEAM_JOIN, request,
                  {opclient_t::SMSG_TEAM_JOIN, opclient_t::SMSG_TEAM_OTHER_JOIN});
}

void TeamPanel::SelectInvitePage(InvertMemberType type) {
    for (const char* page : {"main_panel/Anchor_right/friend_btn", "main_panel/Anchor_right/random_btn"})
        SetActive(Child(page).Child("tip"), false);
    SetTextKey("main_panel/Anchor_right/friend_btn/Label", "TeamPanel_014");
    SetTextKey("main_panel/Anchor_right/random_btn/Label", "TeamPanel_015");
    // Must be set before the reply comes, as UpdateTuiJianData filters by it. The rows themselves
    // change only then.
    curInvertMemberType = type;
    // Both pages list from the server's players free to join; the friends' page keeps the friends alone.
    SetActive(type == InvertMemberType::Friend ? "main_panel/Anchor_right/friend_btn/tip"
                                               : "main_panel/Anchor_right/random_btn/tip",
              true);
    GameTcp::Send(opclient_t::CMSG_TEAM_TUIJIAN, {opclient_t::SMSG_TEAM_TUIJIAN});
}

void TeamPanel::SMSG_TEAM_TUIJIAN(const smsg_team_tuijian& reply) {
    TuijianPlayersList.assign(reply.players().begin(), reply.players().end());
    UpdateTuiJianData();
}

bool TeamPanel::IsMember(uint64_t guid) const {
    return std::ranges::any_of(cur_team_msg.member(), [guid](const msg_team_member& member) {
        return member.player().guid() == guid;
    });
}

// Redraws the invitation rows from the last reply. All labels are detached from their countdowns
// first, and only players who get a row are attached again; a player hidden by the friends' filter
// keeps a countdown that runs without a label.
void TeamPanel::UpdateTuiJianData() {
    for (const Ref<Object>& row : InvertList) row->SetActive(false);
    // A row may go to another player now, whose countdown this one's must not overwrite.
    for (auto& [guid, item] : invertDic) item.uILabel = nullptr;
    // A join spends its invitation. The server lists only players free to join, so the members are found in
    // the team: otherwise one who is kicked comes back with the old countdown still running.
    std::erase_if(invertDic, [this](const auto& entry) { return IsMember(entry.first); });
    SetActive("main_panel/Anchor_right/empty_tip", false);
    Object& content = Child("main_panel/Anchor_right/invert_view/content");
    size_t k = 0;
    for (size_t p = 0; p < TuijianPlayersList.size(); ++p) {
        const msg_team_player& player = TuijianPlayersList[p];
        if (IsMember(player.guid())) {
            invertDic.erase(player.guid());
            continue;
        }
        if (curInvertMemberType == InvertMemberType::Friend &&
            self::social_type(player.guid()) != self::kFriendList)
            continue;
        if (InvertList.size() == k) {
            Object& copy = Child("main_panel/Anchor_right/invert_item").Clone(content);
            copy.SetLocalScale(Vec3(1));
            InvertList.emplace_back(copy);
        }
        Object& row = *InvertList[k];
        // The name is p, the place in the player list, and not k, the row's number, because
        // skipped players make the two differ. If player 0 is already a member, player 1 takes row
        // 0 under the name "1", and InvertPlayer then finds the right player.
        row.SetName(std::to_string(p));
        SetText(row.Child("name"), player.name());
        SetText(row.Child("state"), "[07D0FA]" + ScriptText("TeamPanel_001"));
        OnClick(row.Child("invert_btn"), &TeamPanel::InvertPlayer);
        row.SetActive(true);

        // A player seen for the first time gets an entry with time 0, which StartCountdown needs
        // to find later. A known player keeps the time left, so a redraw at 17 seconds goes on
        // from 17.
        InvertItem& item = invertDic[player.guid()];
        item.uILabel = row.Get<Label>("invert_btn/Label");
        UpdateInvertState(*item.uILabel, item.time);
        ++k;
    }
    if (k == 0) {
        SetActive("main_panel/Anchor_right/empty_tip", true);
    } else {
        content.Get<Grid>().Reposition();
    }
}

void TeamPanel::UpdateInvertState(Label& label, int seconds) {
    const std::string text = Config::get_t_ui_string("TeamPanel_011");
    label.SetText(seconds > 0 ? fmt::format("{}({}s)", text, seconds) : text);
}

void TeamPanel::InvertPlayer(Object& button) {
    if (InvalidOperation()) return;
    const auto p = static_cast<size_t>(engine::ParseNumber<int>(button.parent()->name()));
    if (p >= TuijianPlayersList.size()) return;
    const uint64_t guid = TuijianPlayersList[p].guid();
    // A running countdown blocks a second invitation to the same player. It is not started here
    // but by the server's answer.
    if (const auto item = invertDic.find(guid); item != invertDic.end() && item->second.time > 0)
        return prompts::ShowNoticeKey("TeamPanel_003");
    cmsg_team_invert request;
    request.set_target_guid(guid);
    GameTcp::Send(opclient_t::CMSG_TEAM_INVERT, request);
    // SMSG_ERROR starts a countdown without taking a guid from the error, so the last player
    // invited is kept for it.
    curInvertPlayerGuid = guid;
}

void TeamPanel::SMSG_TEAM_INVERT_FROM(const smsg_team_invert_from& reply) {
    StartCountdown(reply.target_guid());
}

void TeamPanel::SMSG_ERROR(const smsg_error& error) {
    // All error replies pass through here and just this code matters. It starts the same wait as a
    // successful invitation.
    if (error.code() == static_cast<int>(opclient_t::ERROR_TEAM_MEMBER_OTHER_DUMP))
        StartCountdown(curInvertPlayerGuid);
}

void TeamPanel::StartCountdown(uint64_t guid) {
    const auto item = invertDic.find(guid);
    // A player without an entry is ignored, for example one who joined and was removed from the
    // map before the answer came.
    if (item == invertDic.end()) return;
    item->second.time = kInvitationSeconds;
    // The label is null while no row shows the player. The time is set regardless and appears with
    // the next redraw.
    if (item->second.uILabel) UpdateInvertState(*item->second.uILabel, kInvitationSeconds);
}

void TeamPanel::StepCountdowns() {
    for (auto& [guid, item] : invertDic) {
        // Stops at 0, where the label loses its seconds and the player can be invited again.
        // Finished entries stay in the map.
        item.time = std::max(item.time - 1, 0);
        if (item.uILabel) UpdateInvertState(*item.uILabel, item.time);
    }
}

void TeamPanel::CMSG_TEAM_CHAT() {
    TextInput& input = Get<TextInput>("main_panel/Anchor_bottom_left/chat_input");
    const std::string& text = input.value();
    if (text.empty()) return prompts::ShowNoticeKey("TeamPanel_011");
    if (text.find('\n') != std::string::npos) return prompts::ShowNoticeKey("TeamPanel_010");
    cmsg_team_chat request;
    // The text is copied into the request before the field is cleared below, since text is only a
    // reference to the input's value. Longer lines are shortened to the limit, while empty ones
    // and those with a line break have been turned away above.
    request.set_text(std::string(rules::Shortened(text, rules::kLongestTeamChat)));
    GameTcp::Send(opclient_t::CMSG_TEAM_CHAT, request);
    input.SetValue("");
}

void TeamPanel::SMSG_TEAM_CHAT(const smsg_team_chat& line) {
    const auto speaker = std::ranges::find_if(cur_team_msg.member(), [&](const msg_team_member& member) {
        return member.player().guid() == line.player_guid();
    });
    // The line carries only a guid, so the name comes from the member list, and a line from
    // someone not in the team is dropped. Each accepted line replaces the one shown before.
    if (speaker == cur_team_msg.member().end()) return;
    SetText("main_panel/Anchor_left/chat_panel/ChatContent", speaker->player().name() + ":" + line.text());
}

}  // namespace game
