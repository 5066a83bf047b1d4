// The team screen with a second member: a scripted client on the same server.

#include <gmock/gmock.h>

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/lobby/social/team_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/team.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/localserver/scripted_client.h"

namespace test {
namespace {

using namespace game;
using enum opclient_t;
namespace pb = protocol::game;

const std::string kFace = "TeamPanel/main_panel/";
const std::string kSlots = kFace + "Ancheor_member/Grid/";

class TeamMates : public GameTest {
protected:
    void SetUp() override {
        LaunchToHall();
        mate_.emplace(game().application().server().settings().game_port);
        mate_->SignIn("mate");
    }

    // The member may be anyone in the wanted team. On return the server has answered the mate, but
    // the client under test may not have drawn the join yet, so callers wait for its screen.
    void MateJoins(uint64_t member) {
        pb::cmsg_team_join join;
        join.set_player_guid(member);
        mate_->Send(CMSG_TEAM_JOIN, join);
        mate_->Await(SMSG_TEAM_JOIN);
    }

    /// By the mate's invitation, accepted in the hall.
    void JoinTheMatesTeam() {
        // The team must exist before anyone can be invited to it, hence the wait for the answer in
        // between.
        pb::cmsg_team_create create;
        create.set_team_type(1);
        mate_->Send(CMSG_TEAM_CREATE, create);
        mate_->Await(SMSG_TEAM_CREATE);
        pb::cmsg_team_invert invite;
        invite.set_target_guid(self::player->guid());
        mate_->Send(CMSG_TEAM_INVERT, invite);
        game().Click("NoticePanel/Anchor_right/invert_view/grid/0/ok_btn");
        game().Wait(kFace);
        game().WaitGone("HallPanel");
    }

    // Empty until SetUp, because the port to connect to is read from the server that the launch
    // brings up.
    std::optional<localserver::GameLink> mate_;
};

// The mate joins twice: once to be kicked, and once more so that somebody is there to inherit the
// team.
TEST_F(TeamMates, LeaderSeesWhoJoinsKicksThemAndLeavesTheTeamToThem) {
    game().Click(InHall(hall_button::kPlay));
    game().Click("HallPanel/mode_panel/main_panel/mode_view/2");
    game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game().Wait(kFace);
    MateJoins(self::player->guid());
    game().Wait(kSlots + "1/del");
    EXPECT_EQ(Toast(), Config::Format(ScriptText("TeamPanel_016"), {game().Text(kSlots + "1/name")}));
    EXPECT_FALSE(game().IsShown(kSlots + "0/del")) << "nobody kicks himself";

    game().Click(kSlots + "1/del");
    EXPECT_EQ(mate_->Await<pb::smsg_team_kick>(SMSG_TEAM_KICK).player_guid(), mate_->guid);
    // The mate's copy of the message says nothing about the client's, so the client's own team is
    // awaited before its seat is read.
    game().WaitUntil("the kick", [] { return TeamPanel::Instance->team().member_size() == 1; });
    EXPECT_TRUE(game().IsShown(kSlots + "1/add"));

    MateJoins(self::player->guid());
    game().WaitUntil("the second join", [] { return TeamPanel::Instance->team().member_size() == 2; });
    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Click("SelectPanel/double_panel/yes");
    game().Wait("HallPanel");
    const auto exit = mate_->Await<pb::smsg_team_exit>(SMSG_TEAM_EXIT);
    // The exit names both the one who went and the one who leads from now on.
    EXPECT_EQ(std::pair(exit.player_guid(), exit.leader_guid()),
              std::pair(self::player->guid(), mate_->guid));
}

TEST_F(TeamMates, AnInvitationCountsDownAndTheJoinSpendsIt) {
    game().Click(InHall(hall_button::kPlay));
    game().Click("HallPanel/mode_panel/main_panel/mode_view/2");
    game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    const std::string row = kFace + "Anchor_right/invert_view/content/0";
    game().Wait(row);
    game().Click(row + "/invert_btn");
    const auto invitation = mate_->Await<pb::smsg_team_invert>(SMSG_TEAM_INVERT);
    EXPECT_EQ(invitation.player().guid(), self::player->guid());
    // The count begins only when the server's answer has reached the client. Three seconds later
    // 30 has become 27.
    game().WaitUntil("the countdown",
                     [&] { return game().Text(row + "/invert_btn/Label") == "Invite(30s)"; });
    game().StepSeconds(3);
    EXPECT_EQ(game().Text(row + "/invert_btn/Label"), "Invite(27s)");
    // While the count runs, another press brings a message and leaves the label counting.
    game().Click(row + "/invert_btn");
    EXPECT_EQ(Toast(), ScriptText("TeamPanel_003"));

    MateJoins(invitation.player().guid());
    // The mate held the only row, so his joining leaves the list empty and its tip appears.
    game().Wait(kFace + "Anchor_right/empty_tip");
    EXPECT_FALSE(game().IsShown(row));

    // Kicked out again, the mate may be asked anew at once.
    game().Click(kSlots + "1/del");
    mate_->Await(SMSG_TEAM_KICK);
    game().Wait(row);
    // Without the reset the label would still show the rest of the 30 seconds.
    EXPECT_EQ(game().Text(row + "/invert_btn/Label"), "Invite");
}

// Seen from the other side: the player is a plain member, so the start button reads "Leave" and no
// seat offers a kick.
TEST_F(TeamMates, InvitedMemberIsKickedBackToTheChoiceAndLeavesFreely) {
    JoinTheMatesTeam();
    EXPECT_EQ(TeamPanel::Instance->leader(), mate_->guid);
    EXPECT_EQ(game().Text(kFace + "Anchor_center/start_btn/Label"), "Leave");
    EXPECT_FALSE(game().IsShown(kSlots + "0/del"));

    pb::cmsg_team_kick kick;
    kick.set_target_guid(self::player->guid());
    mate_->Send(CMSG_TEAM_KICK, kick);
    game().Wait("TeamPanel/Team_type_panel");
    EXPECT_EQ(Toast(), ScriptText("TeamPanel_018"));
    EXPECT_EQ(TeamPanel::Instance->team().member_size(), 0);
    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Wait("HallPanel");
    // The kick has already ended the membership, so going back asks no question, unlike a leader's
    // leaving.
    EXPECT_FALSE(GUIRoot::HasGUI("SelectPanel"));
}

TEST_F(TeamMates, MemberTakesTheLeadWhenTheLeaderGoes) {
    JoinTheMatesTeam();
    // With the mate gone the player is alone in the team, and the lead falls to him.
    mate_->Send(CMSG_TEAM_EXIT);
    game().WaitUntil("the hand-over", [] { return TeamPanel::Instance->leader() == self::player->guid(); });
    EXPECT_TRUE(game().IsShown(kSlots + "0/icon_title"));
    EXPECT_EQ(game().Text(kFace + "Anchor_center/start_btn/Label"), "Start");
    MateJoins(self::player->guid());
    // The kick button on the newcomer's seat shows that the lead is real, since a plain member
    // does not get one.
    game().Wait(kSlots + "1/del");
}

}  // namespace
}  // namespace test
