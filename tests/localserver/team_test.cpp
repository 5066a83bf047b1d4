/*
 * Drives a local server through the links of several players and checks what each of them hears
 * about teams: invitations, joining, chat, kicking, the team list and the search for a match. The
 * fixture leaves Ann leading a team and the other two without one, so each test starts from there.
 * A test sends a request on one link and awaits its answer before another link relies on the
 * result, because requests on separate links have no order of their own. The tests of limits send
 * until they are refused, then move the shared clock now_ forward and expect to be let through
 * again.
 */
#include <deque>
#include <numeric>
#include <thread>

#include "game/net/proto/chat.pb.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/social.pb.h"
#include "game/net/proto/team.pb.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using testing::ElementsAre;

/// Three signed-in players; Ann leads a team.
class Teams : public ServerFixture {
protected:
    // Three places mean that Ann, Bob and Cid together fill a team. The short search lets a test
    // outwait it with a brief real sleep.
    Teams() : ServerFixture(BattleSettings{.team_size = 3, .team_search = std::chrono::milliseconds(300)}) {
        ann_.SignIn("ann");
        bob_.SignIn("bob");
        cid_.SignIn("cid");
        // The answer is awaited here so that the team exists before a test lets anybody join it
        // over another link.
        ann_.Send(CMSG_TEAM_CREATE, Make<pb::cmsg_team_create>("team_type: 1"));
        ann_.Await(SMSG_TEAM_CREATE);
    }

    // A team is named through one of its members, not by a number of its own. Waiting for the
    // answer makes sure that the player is in before the next request, perhaps from another link,
    // counts on it.
    void Join(GameLink& link, std::uint64_t any_member) {
        link.Send(CMSG_TEAM_JOIN, Make<pb::cmsg_team_join>("player_guid: {}", any_member));
        link.Await(SMSG_TEAM_JOIN);
    }
    // Here op 1 starts a search and op 2 calls it off. The answer is left to the caller, since
    // tests differ in who should hear it. The fixed team_id does not choose the team: the list
    // test sends it for Bob's team, the second one made, and it is Bob's team that goes searching.
    static void Match(GameLink& leader, int op) {
        leader.Send(CMSG_MATCH_TEAM_OP, Make<pb::cmsg_hall_match_team>("team_id: 1 op: {}", op));
    }
    // Keeps the order of the reply, so a comparison with ElementsAre checks the order as well as
    // the players.
    static std::vector<std::uint64_t> Recommended(GameLink& link) {
        link.Send(CMSG_TEAM_TUIJIAN);
        std::vector<std::uint64_t> guids;
        const auto reply = link.Await<pb::smsg_team_tuijian>(SMSG_TEAM_TUIJIAN);
        for (const auto& player : reply.players()) guids.push_back(player.guid());
        return guids;
    }

    // The links are members, so they are built after the base class, which supplies port(), and
    // before the constructor's body signs the players in.
    GameLink ann_{port()};
    GameLink bob_{port()};
    GameLink cid_{port()};
};

TEST_F(Teams, InvitationReachesItsTargetAndRecommendationsLeaveOutTeamedPlayers) {
    // Ann is missing from her own recommendations, and the other two, still without a team, come
    // in the order they signed in.
    EXPECT_THAT(Recommended(ann_), ElementsAre(bob_.guid, cid_.guid));
    ann_.Send(CMSG_TEAM_INVERT, Make<pb::cmsg_team_invert>("target_guid: {}", bob_.guid));
    // An invitation produces two messages: the inviter hears whom she invited, and the target
    // hears who invited him. Bob then joins with the guid taken from his message, as a client
    // would.
    EXPECT_EQ(ann_.Await<pb::smsg_team_invert_from>(SMSG_TEAM_INVERT_FROM).target_guid(), bob_.guid);
    const auto invitation = bob_.Await<pb::smsg_team_invert>(SMSG_TEAM_INVERT);
    EXPECT_EQ(invitation.player().guid(), ann_.guid);

    Join(bob_, invitation.player().guid());
    EXPECT_THAT(Recommended(bob_), ElementsAre(cid_.guid));
    // Bob is already in Ann's own team, and inviting him again is still refused with the error for
    // a player who has a team.
    ann_.Send(CMSG_TEAM_INVERT, Make<pb::cmsg_team_invert>("target_guid: {}", bob_.guid));
    EXPECT_THAT(ann_.AwaitError(), Says("Server_other_team"));
}

TEST_F(Teams, AMemberOtherThanTheLeaderCanBeNamedOnlyByWhomHeInvited) {
    // Bob gets in without an invitation because he names the leader. Cid, who names Bob, needs one
    // from Bob himself.
    Join(bob_, ann_.guid);
    cid_.Send(CMSG_TEAM_JOIN, Make<pb::cmsg_team_join>("player_guid: {}", bob_.guid));
    EXPECT_THAT(cid_.AwaitError(), Says("Server_not_invited"));
    ann_.Send(CMSG_TEAM_INVERT, Make<pb::cmsg_team_invert>("target_guid: {}", cid_.guid));
    // Waiting here means that Ann's invitation is in place before Cid tries, so the refusal below
    // comes from the wrong inviter and not from bad timing.
    ann_.Await(SMSG_TEAM_INVERT_FROM);
    cid_.Send(CMSG_TEAM_JOIN, Make<pb::cmsg_team_join>("player_guid: {}", bob_.guid));
    EXPECT_THAT(cid_.AwaitError(), Says("Server_not_invited")) << "Ann invited him, not Bob";
    bob_.Send(CMSG_TEAM_INVERT, Make<pb::cmsg_team_invert>("target_guid: {}", cid_.guid));
    bob_.Await(SMSG_TEAM_INVERT_FROM);
    Join(cid_, bob_.guid);
}

TEST_F(Teams, AnInvitationLapsesWhenItsMemberLeaves) {
    Join(bob_, ann_.guid);
    bob_.Send(CMSG_TEAM_INVERT, Make<pb::cmsg_team_invert>("target_guid: {}", cid_.guid));
    bob_.Await(SMSG_TEAM_INVERT_FROM);
    bob_.Send(CMSG_TEAM_EXIT);
    bob_.Await(SMSG_TEAM_EXIT);
    // Bob has to be back in the team before Cid names him. Otherwise the refusal could be put down
    // to Bob's absence instead of the lapsed invitation.
    Join(bob_, ann_.guid);
    cid_.Send(CMSG_TEAM_JOIN, Make<pb::cmsg_team_join>("player_guid: {}", bob_.guid));
    EXPECT_THAT(cid_.AwaitError(), Says("Server_not_invited"));
}

TEST_F(Teams, AFullTeamInvitesNobody) {
    Join(bob_, ann_.guid);
    Join(cid_, ann_.guid);
    // Ann, Bob and Cid take all three places, so the target has to be a fourth player. Dan has no
    // team, which leaves the full team as the only obstacle.
    GameLink dan(port());
    dan.SignIn("dan");
    ann_.Send(CMSG_TEAM_INVERT, Make<pb::cmsg_team_invert>("target_guid: {}", dan.guid));
    EXPECT_THAT(ann_.AwaitError(), Says("Server_team_full"));
}

TEST_F(Teams, ChatGoesToEveryMemberAndBadLinesAreRefused) {
    Join(bob_, ann_.guid);
    const std::string longest = std::string(58, 'a') + "\xF0\x9F\x98\x80";  // 60 UTF-16 units
    bob_.Send(CMSG_TEAM_CHAT, Make<pb::cmsg_team_chat>("text: '{}'", longest));
    // The sender hears his own line as well, and the text must come back unchanged, including the
    // character outside the basic plane.
    for (GameLink* link : {&ann_, &bob_}) {
        const auto line = link->Await<pb::smsg_team_chat>(SMSG_TEAM_CHAT);
        EXPECT_EQ(std::pair(line.player_guid(), line.text()), std::pair(bob_.guid, longest));
    }
    // An empty line, one of 61 UTF-16 units, and one with a line break. The doubled backslash puts
    // the two characters \n into the message text, and the text format's parser turns them into a
    // real line break.
    for (const std::string& text : {std::string(), longest + "a", std::string("two\\nlines")}) {
        bob_.Send(CMSG_TEAM_CHAT, Make<pb::cmsg_team_chat>("text: '{}'", text));
        EXPECT_THAT(bob_.AwaitError(), Says("Server_bad_request")) << text;
    }
    cid_.Send(CMSG_TEAM_CHAT, Make<pb::cmsg_team_chat>("text: 'hi'"));
    EXPECT_THAT(cid_.AwaitError(), Says("Server_no_team"));
}

// Each of these is pushed to other players, so a script that repeats one would flood their screens.
TEST_F(Teams, LinesAndInvitationsThatReachOthersComeOnlySoFast) {
    Join(bob_, ann_.guid);
    struct Case {
        opclient_t request;
        std::string body;
        opclient_t answer;  ///< What the sender hears of one that went out.
        std::string refusal;
    };
    const Case cases[] = {
        {CMSG_CHAT_CHANNEL, game::Encode(Make<pb::cmsg_chat>("type: 0 text: 'hello all'")), SMSG_CHAT,
         "Server_too_many_lines"},
        {CMSG_TEAM_CHAT, game::Encode(Make<pb::cmsg_team_chat>("text: 'ready?'")), SMSG_TEAM_CHAT,
         "Server_too_many_lines"},
        {CMSG_TEAM_INVERT, game::Encode(Make<pb::cmsg_team_invert>("target_guid: {}", cid_.guid)),
         SMSG_TEAM_INVERT_FROM, "Server_too_many_invitations"},
    };
    for (const Case& each : cases) {
        // The refusal of one more, or nothing when it went out.
        const auto send = [&]() -> std::optional<pb::smsg_error> {
            ann_.SendBytes(game::BuildFrame(each.request, each.body));
            // Frames that are neither the expected answer nor an error, such as news of Bob's
            // joining, are passed over.
            for (;;) {
                const game::Frame frame = ann_.Next();
                if (frame.opcode == each.answer) return std::nullopt;
                if (frame.opcode == SMSG_ERROR) return game::Decode<pb::smsg_error>(frame.body);
            }
        };
        // Counts only the requests that went out. The cap of 100 ends the loop even if no refusal
        // ever comes, and the ASSERT_TRUE below then fails.
        int sent = 0;
        std::optional<pb::smsg_error> refusal;
        while (sent < 100 && !(refusal = send())) ++sent;
        EXPECT_GE(sent, 5) << each.refusal << ": a few go at once";
        ASSERT_TRUE(refusal) << each.refusal;
        EXPECT_THAT(*refusal, Says(each.refusal));
        // Only the clock is moved, with no real waiting, and a single further request must then
        // get through.
        now_ += 60'000;
        EXPECT_FALSE(send()) << each.refusal << ": and more later";
    }
}

// Those rates were per player, and one address makes a player every two seconds: a stranger who signed his
// players in by turns, each with its full share, put hundreds of lines a second into every hall.
TEST_F(Teams, WhatOneAddressSendsToOthersComesOnlySoFastHoweverManyPlayersSendIt) {
    constexpr int kCrowd = 6;
    // A deque builds each link in place and never moves it when it grows, as a vector might.
    std::deque<GameLink> crowd;
    for (int member = 0; member < kCrowd; ++member) {
        GameLink& link = crowd.emplace_back(port());
        link.SignIn("crowd" + std::to_string(member));
        // Each of the crowd leads a team of its own, while Cid, the target of the invitations,
        // stays without one.
        link.Send(CMSG_TEAM_CREATE, Make<pb::cmsg_team_create>("team_type: 1"));
        link.Await(SMSG_TEAM_CREATE);
    }
    struct Case {
        opclient_t request;
        std::string body;
        opclient_t answer;  ///< What the sender hears of one that went out.
        std::string refusal;
        // What one player may send before being refused. It sets the bounds for the whole crowd
        // below.
        int one_player_at_once;
    };
    const Case cases[] = {
        {CMSG_CHAT_CHANNEL, game::Encode(Make<pb::cmsg_chat>("type: 0 text: 'hello all'")), SMSG_CHAT,
         "Server_too_many_lines", 10},
        {CMSG_TEAM_INVERT, game::Encode(Make<pb::cmsg_team_invert>("target_guid: {}", cid_.guid)),
         SMSG_TEAM_INVERT_FROM, "Server_too_many_invitations", 10},
        {CMSG_SOCIAL_APPLY, game::Encode(Make<pb::cmsg_social_apply>("target_guid: {}", cid_.guid)),
         SMSG_SOCIAL_APPLY, "Server_too_many_requests", 20},
    };
    for (const Case& each : cases) {
        const auto send = [&](GameLink& link) -> std::optional<pb::smsg_error> {
            link.SendBytes(game::BuildFrame(each.request, each.body));
            for (;;) {
                // For hall chat the sender's guid must match too. A line from an earlier player
                // may still be waiting on this link, and taking it for the answer would count a
                // line that was perhaps refused.
                const game::Frame frame = link.Next();
                // Every member hears the others' lines too.
                if (frame.opcode == each.answer &&
                    (frame.opcode != SMSG_CHAT ||
                     game::Decode<pb::smsg_chat>(frame.body).player_guid() == link.guid))
                    return std::nullopt;
                if (frame.opcode == SMSG_ERROR) return game::Decode<pb::smsg_error>(frame.body);
            }
        };
        // Summed over the whole crowd and not reset for each player, so players who come after the
        // address has used up its share may add nothing.
        int sent = 0;
        std::optional<pb::smsg_error> refusal;
        for (GameLink& link : crowd) {
            for (int tries = 0; tries < 100 && !(refusal = send(link)); ++tries) ++sent;
            ASSERT_TRUE(refusal) << each.refusal;
            EXPECT_THAT(*refusal, Says(each.refusal));
        }
        // With 10 for one player, the six together must get at least 20 through but fewer than 60.
        // With 20 the bounds are 40 and 120.
        EXPECT_GE(sent, 2 * each.one_player_at_once) << each.refusal << ": a few players' share goes at once";
        EXPECT_LT(sent, kCrowd * each.one_player_at_once) << each.refusal << ": but not everybody's";
        if (each.request == CMSG_CHAT_CHANNEL) {
            // Asks from a second loopback address while the first is still being refused, so it
            // must happen before the clock moves.
            EXPECT_EQ(AskFrom(port(), "127.0.0.2", "elsewhere", each.request, each.body, SMSG_CHAT),
                      SMSG_CHAT)
                << "nor another's";
        }
        now_ += 60'000;
        EXPECT_FALSE(send(crowd.back())) << each.refusal << ": and more later";
    }
}

// Each join and departure is told to every member, and a stranger who joined and left again as fast as his
// link took it put thousands of notices a second on the leader's screen.
TEST_F(Teams, JoiningComesOnlySoFastForAPlayerAndForAnAddress) {
    // The refusal of a join, or nothing when the player got in, and then left again.
    const auto join = [&](GameLink& link) -> std::optional<pb::smsg_error> {
        link.Send(CMSG_TEAM_JOIN, Make<pb::cmsg_team_join>("player_guid: {}", ann_.guid));
        for (;;) {
            const game::Frame frame = link.Next();
            if (frame.opcode == SMSG_ERROR) return game::Decode<pb::smsg_error>(frame.body);
            if (frame.opcode != SMSG_TEAM_JOIN) continue;
            // Leaving, and waiting for it, frees the place again. Ann's team never holds more than
            // one joiner, so a refusal cannot come from a full team.
            link.Send(CMSG_TEAM_EXIT);
            link.Await(SMSG_TEAM_EXIT);
            return std::nullopt;
        }
    };
    constexpr int kCrowd = 6;
    std::deque<GameLink> crowd;
    for (int member = 0; member < kCrowd; ++member)
        crowd.emplace_back(port()).SignIn("joiner" + std::to_string(member));
    std::vector<int> joined;
    for (GameLink& link : crowd) {
        int times = 0;
        std::optional<pb::smsg_error> refusal;
        while (times < 100 && !(refusal = join(link))) ++times;
        ASSERT_TRUE(refusal);
        EXPECT_THAT(*refusal, Says("Server_too_many_joins"));
        joined.push_back(times);
    }
    // The first joiner finds the address's share untouched, so his count stands for what one
    // player can do. If he got in 5 times, all six together must stay below 30.
    EXPECT_GE(joined.front(), 5) << "a few at once";
    EXPECT_LT(std::reduce(joined.begin(), joined.end()), kCrowd * joined.front())
        << "and an address few more";
    EXPECT_EQ(AskFrom(port(), "127.0.0.2", "elsewhere", CMSG_TEAM_JOIN,
                      game::Encode(Make<pb::cmsg_team_join>("player_guid: {}", ann_.guid)), SMSG_TEAM_JOIN),
              SMSG_TEAM_JOIN)
        << "while another address joins";
    now_ += 60'000;
    EXPECT_FALSE(join(crowd.front())) << "and more later";
}

TEST_F(Teams, LeaderWhoLeavesHandsOverAndKickedMembersAreTold) {
    Join(bob_, ann_.guid);
    Join(cid_, ann_.guid);
    bob_.Send(CMSG_TEAM_KICK, Make<pb::cmsg_team_kick>("target_guid: {}", cid_.guid));
    EXPECT_THAT(bob_.AwaitError(), Says("Server_not_leader"));

    ann_.Send(CMSG_TEAM_EXIT);
    // Everybody, the leaver included, hears who left and who leads now. The lead passes to Bob,
    // who joined before Cid.
    for (GameLink* link : {&ann_, &bob_, &cid_}) {
        const auto exit = link->Await<pb::smsg_team_exit>(SMSG_TEAM_EXIT);
        EXPECT_EQ(std::pair(exit.player_guid(), exit.leader_guid()), std::pair(ann_.guid, bob_.guid));
    }
    // The same request that was refused above now works, because Bob leads. The kicked player is
    // told as well as the kicker.
    bob_.Send(CMSG_TEAM_KICK, Make<pb::cmsg_team_kick>("target_guid: {}", cid_.guid));
    for (GameLink* link : {&bob_, &cid_})
        EXPECT_EQ(link->Await<pb::smsg_team_kick>(SMSG_TEAM_KICK).player_guid(), cid_.guid);
    EXPECT_THAT(Recommended(bob_), ElementsAre(ann_.guid, cid_.guid));
}

TEST_F(Teams, ListShowsWhoLeadsAndWhetherATeamCanBeJoined) {
    bob_.Send(CMSG_TEAM_CREATE, Make<pb::cmsg_team_create>("team_type: 1"));
    bob_.Await(SMSG_TEAM_CREATE);
    Match(bob_, 1);
    // The search must be under way before Cid asks for the list, or Bob's team might still show as
    // open.
    bob_.Await(SMSG_MATCH_TEAM_OP);
    cid_.Send(CMSG_TEAM_LIST, Make<pb::cmsg_team_list>("count: 10 index: 0 team_type: 1"));
    const auto list = cid_.Await<pb::smsg_team_list>(SMSG_TEAM_LIST);
    // Stops the test here if a team is missing, since the lines below index both entries.
    ASSERT_EQ(list.team_list_size(), 2);
    EXPECT_EQ(list.all(), 2);
    EXPECT_EQ(list.team_list(0).leader().guid(), ann_.guid);
    // Status 1 is Ann's open team and 2 is Bob's, which is searching and so refuses Cid below.
    EXPECT_EQ(std::pair(list.team_list(0).status(), list.team_list(1).status()), std::pair(1, 2));
    cid_.Send(CMSG_TEAM_JOIN, Make<pb::cmsg_team_join>("player_guid: {}", bob_.guid));
    EXPECT_THAT(cid_.AwaitError(), Says("Server_team_searching"));
}

TEST_F(Teams, CancelledSearchSendsNobodyAndAFinishedOneSendsTheWholeTeam) {
    Join(bob_, ann_.guid);
    Match(ann_, 1);
    for (GameLink* link : {&ann_, &bob_})
        EXPECT_EQ(link->Await<pb::smsg_hall_match_team>(SMSG_MATCH_TEAM_OP).op(), 1);
    Match(ann_, 2);
    for (GameLink* link : {&ann_, &bob_})
        EXPECT_EQ(link->Await<pb::smsg_hall_match_team>(SMSG_MATCH_TEAM_OP).op(), 2);
    // Longer than the 300 ms search, so a search that outlived its cancelling would have sent Bob
    // a notice by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_THAT(bob_.Drain(), ElementsAre());

    Match(ann_, 1);
    // Sent while the first search runs. Both answers must carry op 1, so repeating the request
    // does not act as a cancel.
    Match(ann_, 1);
    ann_.Await(SMSG_MATCH_TEAM_OP);
    EXPECT_EQ(ann_.Await<pb::smsg_hall_match_team>(SMSG_MATCH_TEAM_OP).op(), 1)
        << "a second tap only confirms";
    std::string code;
    // Each member gets a notice of his own, and Bob's code must differ from Ann's.
    for (GameLink* link : {&ann_, &bob_}) {
        const auto found = link->Await<pb::smsg_hall_team_match_notice>(SMSG_MATCH_TEAM_NOTICE);
        EXPECT_EQ(found.type(), 1);
        EXPECT_NE(found.code(), code);
        code = found.code();
    }
    // Once the match is found the team is gone, so there is nothing left to leave.
    ann_.Send(CMSG_TEAM_EXIT);
    EXPECT_THAT(ann_.AwaitError(), Says("Server_no_team"));
}

TEST_F(Teams, MemberWhoDropsDuringTheSearchStopsIt) {
    {
        // Dan's link lives only in this block. Its end drops him without a request to leave, and
        // Ann must then hear op 2 although she cancelled nothing.
        GameLink dan(port());
        dan.SignIn("dan");
        Join(dan, ann_.guid);
        Match(ann_, 1);
        ann_.Await(SMSG_MATCH_TEAM_OP);
    }
    EXPECT_EQ(ann_.Await<pb::smsg_hall_match_team>(SMSG_MATCH_TEAM_OP).op(), 2);
    EXPECT_EQ(ann_.Await<pb::smsg_team_exit>(SMSG_TEAM_EXIT).leader_guid(), ann_.guid);
}

}  // namespace
}  // namespace localserver
