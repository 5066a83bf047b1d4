/*
 * Checks how the world takes frames and operations: how many frames an Update may play, when a
 * queued operation comes due, and which operations and link replies are refused. Operations enter
 * by AddOperation, by AddRelayedOperation or inside a link reply, and wait for the frame they are
 * stamped with. Frames are played up to max_zhen, which a test sets itself or leaves to the
 * fixture's Play.
 */
#include <climits>

#include "game/battle/battle_start.h"
#include "tests/game/battle/field_test.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace test {
namespace {

using enum e_battle_msg;

class FrameLoop : public FieldTest {
protected:
    // Stamps the operation relative to the frame about to be played, so -1 makes one that is
    // already past.
    static void Queue(Arena::Op op, int frames_ahead = 0) {
        op.set_zhen(Arena::zhen + frames_ahead);
        Arena::AddOperation(op);
    }

    static std::vector<std::string> Guids() {
        std::vector<std::string> guids;
        for (const auto& unit : Arena::players_list) guids.push_back(unit->player.guid);
        return guids;
    }
};

TEST_F(FrameLoop, ACatchUpTakesSixHundredFramesAnUpdateAndThenShowsTheItems) {
    ASSERT_TRUE(StartOfflineWorld(3, 7));
    Arena::max_zhen = 600;
    Arena::Update();
    // Frame 600 itself is left over, so the world still counts as catching up until the second
    // Update.
    EXPECT_EQ(std::pair(Arena::zhen, Arena::jiasu), std::pair(600, true));
    for (const char* live : {"item", "effect", "burst", "kill"}) EXPECT_THAT(spy_.Of(live), IsEmpty());
    Arena::Update();
    EXPECT_FALSE(Arena::jiasu);
    EXPECT_EQ(spy_.Of("item").size(), Arena::items.size());
    EXPECT_EQ(spy_.Of("item").back(), "item 0");
}

TEST_F(FrameLoop, AnOnlineWorldTooFarBehindAsksForAReset) {
    // From frame 1 that is 160 frames to play, which an online world still takes in one Update,
    // with a flush every second frame.
    Arena::max_zhen = 160;
    Arena::Update();
    EXPECT_EQ(spy_.Of("flush").size(), 80);
    EXPECT_EQ(spy_.Of("flush").front(), "flush 2");
    // Now 161 frames are due, from 161 to 321. That is one too many online, so the world stays
    // where it is and asks for a reset. Offline it plays them.
    Arena::max_zhen += 161;
    Arena::Update();
    EXPECT_EQ(std::pair(Arena::zhen, spy_.lines.back()), std::pair(161, std::string("reset")));
    Arena::settings.is_online = false;
    Arena::Update();
    EXPECT_EQ(Arena::zhen, 322);
}

TEST_F(FrameLoop, OperationsWaitForTheirFrameAndPastOnesAreDropped) {
    const BattleAnimalPlayer& me = AddPlayer(kMe);
    // Due in frame 0 when the world is at 1, so it is dropped, and it must not hold up the move
    // behind it.
    Queue(MakeOp(MSG_BATTLE_ATTACKR, kFirstHuman, {11}), -1);
    Queue(MakeOp(MSG_BATTLE_MOVE, kFirstHuman, {360}), 1);
    Play(3);
    EXPECT_EQ(std::pair(me.player.attackr, me.player.x), std::pair(0, kMid + 4000));
    EXPECT_THAT(log_.text(), HasSubstr("dropped operation 107"));
}

TEST_F(FrameLoop, AnOperationRelayedFurtherAheadThanAWorldMayFallBehindIsRefused) {
    const BattleAnimalPlayer& me = AddPlayer(kMe);
    const auto relay = [](Arena::Op op, int frame) {
        op.set_zhen(frame);
        Arena::AddRelayedOperation(op);
    };
    Arena::max_zhen = Arena::zhen;
    relay(MakeOp(MSG_BATTLE_ATTACKR, kFirstHuman, {11}), Arena::max_zhen + Arena::kMaxFramesBehind + 1);
    relay(MakeOp(MSG_BATTLE_MOVE, kFirstHuman, {360}), Arena::zhen + 1);
    Play(3);
    EXPECT_EQ(std::pair(me.player.attackr, me.player.x), std::pair(0, kMid + 4000));
    EXPECT_THAT(log_.text(), HasSubstr("refused operation 107"));

    // Up to that far ahead it is waited for, and holds what follows it.
    const int last_waited_for = Arena::max_zhen + Arena::kMaxFramesBehind;
    relay(MakeOp(MSG_BATTLE_ATTACKR, kFirstHuman, {22}), last_waited_for);
    relay(MakeOp(MSG_BATTLE_ATTACKR, kFirstHuman, {33}), Arena::zhen);
    // Plays up to the frame before the awaited one. The operation with 33 was due at once, but it
    // stands behind the other and so must not act either.
    Play(last_waited_for - Arena::zhen);
    EXPECT_EQ(me.player.attackr, 0);
    Play(1);
    EXPECT_EQ(me.player.attackr, 22);
}

TEST_F(FrameLoop, AnOperationOfALinkReplyBeyondAnyBattleIsRefused) {
    protocol::game::smsg_battle_link reply;
    reply.set_battle_guid(7);
    reply.set_is_state(1);
    reply.set_zhen(1);
    // An hour is 72000 frames at 20 a second, so 72001 is the first frame beyond it.
    for (const int frame : {INT_MAX, 72001}) {
        Arena::Op beyond = MakeOp(MSG_BATTLE_ATTACKR, kFirstHuman, {11});
        beyond.set_zhen(frame);
        *reply.add_ops() = beyond;
    }
    *reply.add_ops() = MakeJoin(kFirstHuman, 0);
    ASSERT_TRUE(StartLinkedWorld(reply));
    Play(1);
    // The join stands last in the log, so it can take place only if the refused operations do not
    // hold the queue.
    EXPECT_NE(Arena::FindPlayer(std::to_string(kFirstHuman)), nullptr);
    EXPECT_THAT(log_.text(), HasSubstr("refused operation 107 of frame 72001"));
}

TEST_F(FrameLoop, EveryOperationPlayedIsLoggedAlsoWhileCatchingUp) {
    AddPlayer(kMe);
    for (const bool catching_up : {false, true}) {
        Arena::jiasu = catching_up;
        Queue(MakeOp(MSG_BATTLE_MOVE, kFirstHuman, {catching_up ? 90 : 180}));
        Play(1);
    }
    const std::string line = fmt::format("op: {} => MSG_BATTLE_MOVE\n", static_cast<int>(MSG_BATTLE_MOVE));
    const std::string log = log_.text();
    int logged = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++logged;
    EXPECT_EQ(logged, 2) << log;
}

TEST_F(FrameLoop, AHumanTakesARobotsSeatLeavesItToTheAiAndReturns) {
    for (const char* guid : {"2", "10", "9"}) AddPlayer(guid);
    // Puts two units in camp 1, so that the join there has a choice: 10 gives way and 2 stays.
    for (const char* guid : {"2", "10"}) Arena::FindUnit(guid)->animal.camp = 1;
    Arena::battle_type = battle_kind::kTeam;
    Queue(MakeJoin(kFirstHuman, 1));
    Queue(MakeOp(MSG_BATTLE_OUT, kFirstHuman), 1);
    Queue(MakeJoin(kFirstHuman, 1), 5);
    // Frames 1 to 5 cover the join and the leaving, so the AI now runs the player. The return is
    // due in frame 6.
    Play(5);
    EXPECT_THAT(Guids(), ElementsAre(kMe, "2", "9"));
    EXPECT_THAT(Arena::Camps[1], ElementsAre(kMe, "2"));
    EXPECT_EQ(spy_.Of("player").back(), "player 1000001 wand true");
    const battle_player& me = Arena::me->player;
    EXPECT_EQ(std::tuple(me.name, me.hp, me.region_id, me.is_ai), std::tuple("Player 1000001", 1030, 44, 2));
    EXPECT_EQ(Arena::me->get_skill_attr_value(200201, skill_attr::kDamage), 15);
    Play(1);
    EXPECT_EQ(std::tuple(me.is_ai, me.is_move, Guids().size()), std::tuple(0, false, 3));
}

TEST_F(FrameLoop, ProgressRestartsUnlessASnapshotOfTheSameBattleCarriesOn) {
    const struct {
        int battle, is_state, frame;
        bool recounts;
    } replies[] = {
        {7, 0, 0, true}, {7, 2, 500, false}, {7, 1, 0, true}, {7, 1, 500, true}, {8, 2, 500, true}};
    // The order of the rows matters, as each reply is judged against the battle that the one
    // before it left.
    for (const auto& [battle, is_state, frame, recounts] : replies) {
        protocol::game::smsg_battle_link reply;
        reply.set_battle_guid(battle);
        reply.set_is_state(is_state);
        reply.mutable_state()->set_zhen(frame);
        spy_.lines.clear();
        ASSERT_TRUE(StartLinkedWorld(reply));
        EXPECT_EQ(spy_.Of("recount").size(), recounts) << battle << " " << is_state;
    }
}

TEST_F(FrameLoop, ALinkReplyThatNoBattleCouldHaveIsRefusedAndTheWorldKept) {
    // A robot fills each seat, and a frame count beyond an hour would be caught up for hours.
    const struct {
        int team_num, member_num, zhen, state_zhen;
        bool playable;
    } replies[] = {
        {33, 3, 72000, 72000, true}, {1, 99, 0, 0, true},       {10, 10, 1, 0, false},
        {65536, 65536, 1, 0, false}, {-3, -2, 1, 0, false},     {6, 1, 72001, 0, false},
        {6, 1, INT_MAX, 0, false},   {6, 1, INT_MIN, 0, false}, {6, 1, 1, INT_MAX, false},
        {6, 1, 1, -1, false},
    };
    // The limit lies between 99 and 100 seats. The product alone is not enough to judge by: 65536
    // x 65536 wraps to 0 in 32 bits, and -3 x -2 gives a plausible 6.
    for (const auto& [team_num, member_num, zhen, state_zhen, playable] : replies) {
        SCOPED_TRACE(testing::Message()
                     << team_num << " x " << member_num << ", " << state_zhen << ".." << zhen);
        // Each row starts from the same offline world, whose 6 teams and max_zhen of -1 must still
        // stand after a refusal.
        ASSERT_TRUE(StartOfflineWorld(3, 7));
        protocol::game::smsg_battle_link reply;
        reply.set_battle_guid(7);
        reply.set_team_num(team_num);
        reply.set_member_num(member_num);
        reply.set_zhen(zhen);
        reply.mutable_state()->set_zhen(state_zhen);
        EXPECT_EQ(StartLinkedWorld(reply), playable);
        EXPECT_EQ(Arena::battle_guid, playable ? "7" : "");
        if (playable) continue;
        EXPECT_EQ(std::pair(Arena::team_num, Arena::max_zhen), std::pair(6, -1));
        EXPECT_THAT(log_.text(), HasSubstr("refused the battle's link reply"));
    }
}

}  // namespace
}  // namespace test
