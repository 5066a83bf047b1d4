/*
 * Checks that a battle played through a server's relay comes out the same however the client gets
 * there: live, relinked, replayed from the start or resumed from a snapshot. One group of tests
 * plays over the local server's link and disturbs it by stalling, cutting it or kicking the
 * player. The other silences the relay, records a scripted battle without views, and feeds the
 * reply and its ticks to the client by hand. The recorded world is measured before the reply is
 * delivered, because the reply replaces it, and the two results are then compared.
 */
#include <map>
#include <thread>

#include "engine/ui/label.h"
#include "game/battle/battle_players.h"
#include "game/battle/battle_state.h"
#include "game/battle/rankings.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/state.h"
#include "game/net/direct_net_message.h"
#include "game/net/network_manager.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/lua_helper.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/game/battle/script/hostile_operations.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace test {
namespace {

using namespace game;
using namespace protocol::game;
using namespace std::chrono_literals;

constexpr char kDialogButton[] = "SelectPanel/single_panel/single";

/// As if the battle server had sent it.
void Receive(opclient_t opcode, const google::protobuf::Message& message) {
    DirectNetMessage::Deal({.opcode = opcode, .buffer = Encode(message)});
}

void CutLink() { LuaHelper::GetNetManager()->Disconnect(kBattleLink); }

/// Through the local server's relay.
class OnlineBattle : public GameTest {
protected:
    // Shorter ticks make the battles run faster than real time. The period of ten frames is the
    // divisor that ExpectReplayAgrees() counts with, so both must change together.
    OnlineBattle() {
        options_.local_server.battle.tick = 20ms;
        options_.local_server.battle.checksum_period = 10;
    }

    void Enter() {
        AskForOnlineBattle(LaunchToHall());
        AwaitBattle(game());
    }
    // Gives the battle orders for a later replay to repeat. The orders take effect only when the
    // relay sends them back, so the player must still be idle right after they are given. The wait
    // then sees heading 180 from the A key and the throw in the player's record.
    void WalkAndThrow() {
        game().SetKey(engine::Key::kA, true);
        Battle::send_release(skill_ids::kThrow, 0, 0, 90, 0);
        const battle_player& me = BattlePlayers::me->player;
        EXPECT_FALSE(me.is_move || me.re_id != 0) << "not until the server has relayed it";
        game().WaitUntil("the orders", [&] { return me.is_move && me.r == 180 && !me.save_re_id.empty(); });
        game().SetKey(engine::Key::kA, false);
    }
    /// A replay sends its checksums again, and the relay compares them with the live ones.
    void ExpectReplayAgrees(int frames_played) {
        // Asked of the server at each call, since the numbers grow while the replay runs.
        const auto statistics = [&] { return game().application().server().statistics(); };
        // One checksum falls due every ten frames: with 57 frames played, 56 / 10 gives 5. Waiting
        // for that many comes first, because no mismatches among no comparisons would prove
        // nothing.
        game().WaitUntil("the checksums",
                         [&] { return statistics().checksums_compared >= (frames_played - 1) / 10; });
        EXPECT_EQ(statistics().checksums_mismatched, 0);
    }
    // Kicks whoever has this guid. The message goes to the client's own handler, so the relay
    // knows nothing of it.
    void Kick(std::uint64_t guid) {
        smsg_battle_kick kick;
        kick.set_type(1);
        kick.add_guids(guid);
        Receive(opclient_t::SMSG_BATTLE_KICK, kick);
    }
};

TEST_F(OnlineBattle, IsPlayedToItsEndAndReported) {
    Enter();
    WalkAndThrow();
    EXPECT_TRUE(LuaHelper::GetNetManager()->Isconnect(kBattleStateLink));

    // Ended once the walk and the throws are in, which are all that this test looks at; the server's replay
    // of what was played pays it, as at the end of the time.
    game().application().server().CallTime();
    game().WaitUntil("the rewards", [] { return self::player->battle_num() == 1; });
    EXPECT_TRUE(Battle::is_end);
    EXPECT_EQ(game().application().server().statistics().battles_finished, 1);
}

TEST_F(OnlineBattle, AClientThatFallsBehindIsRebuilt) {
    // Set before Enter(), which launches the server with these options. At 10 ms a tick, a stall
    // of two seconds is 200 ticks, already more than the client may fall behind.
    options_.local_server.battle.tick = 10ms;
    Enter();
    WalkAndThrow();
    // Holding the old player keeps its address in use, so a different pointer after the stall can
    // only mean a new object.
    const std::shared_ptr<BattleAnimalPlayer> before = BattlePlayers::me;
    const int frames_played = BattlePlayers::zhen;

    // Stalls for more than the 160 ticks that a client may fall behind.
    for (auto stall = 2s; BattlePlayers::me == before && stall < 20s; stall *= 2) {
        // The thread sleeps and the client does not step, while the server ticks on. On a slow
        // machine a stall may not be enough, so it doubles from 2 to at most 16 seconds before the
        // test gives up.
        std::this_thread::sleep_for(stall);
        game().StepSeconds(1);
    }
    ASSERT_NE(BattlePlayers::me, before);
    AwaitBattle(game());
    ExpectReplayAgrees(frames_played);
    EXPECT_TRUE(Battle::scene().ViewOf(*BattlePlayers::me));
}

TEST_F(OnlineBattle, ALostLinkStopsTheWorldAndTheSeatCanBeTakenAgain) {
    Enter();
    WalkAndThrow();
    CutLink();
    // Lets the client play the ticks that had arrived before the cut, so that the frame count read
    // next is final.
    game().StepSeconds(0.3f);
    const int frames_played = BattlePlayers::zhen;
    const std::string battle = BattlePlayers::battle_guid;
    // No frames may be played without the server's ticks, however long the display goes on.
    game().StepSeconds(0.5f);
    EXPECT_EQ(BattlePlayers::zhen, frames_played);

    Battle::hreturn();
    game().Wait("HallPanel");
    game().WaitGone("LoadPanel");
    AskForOnlineBattle(game());
    // Asking for a battle while the old seat is still held brings up a dialog, and confirming it
    // leads back into the same battle, as its id shows.
    game().Wait(kDialogButton);
    game().Click(kDialogButton);
    AwaitBattle(game());
    EXPECT_EQ(BattlePlayers::battle_guid, battle);
    ExpectReplayAgrees(frames_played);
}

TEST_F(OnlineBattle, ALinkLostWhileLoadingLeadsBackToTheHall) {
    AskForOnlineBattle(LaunchToHall());
    // The cut comes once loading has begun, so the battle was asked for and is not yet entered.
    game().Wait("LoadPanel");
    CutLink();
    game().Wait(kDialogButton);
    EXPECT_EQ(game().Text("SelectPanel/des"), Config::get_t_script_str("BattleTcp_008"));
    game().Click(kDialogButton);
    game().Wait("HallPanel");
    EXPECT_FALSE(game().IsShown("SelectPanel"));
}

TEST_F(OnlineBattle, KicksRelinkInPlaceUntilThereAreTooMany) {
    Enter();
    const std::shared_ptr<BattleAnimalPlayer> before = BattlePlayers::me;
    // The flag is set before every kick so that each one is counted; a relink in between may have
    // changed it.
    const auto kick_while_counted = [&](std::uint64_t guid) {
        self::IsRevisability = true;
        Kick(guid);
    };
    // A kick meant for another player must leave this one alone.
    kick_while_counted(Battle::LocalGuid() + 1);
    EXPECT_FALSE(game().IsShown("MaskPanel"));
    // Three kicks are answered by relinking behind a mask, with the world and its player kept.
    for (int i = 0; i < 3; ++i) {
        kick_while_counted(Battle::LocalGuid());
        EXPECT_TRUE(game().IsShown("MaskPanel"));
        game().WaitGone("MaskPanel");
        EXPECT_EQ(BattlePlayers::me, before);
    }

    // The fourth goes back to the hall and enters the battle from there, which builds a new player
    // and starts the count again from zero.
    kick_while_counted(Battle::LocalGuid());
    EXPECT_EQ(State::cur_state, GameState::ss_hall);
    AwaitBattle(game());
    EXPECT_NE(BattlePlayers::me, before);
    EXPECT_EQ(self::brokenLineCount, 0);
}

TEST_F(OnlineBattle, ALinkReplyThatNoBattleCouldHaveSaysSoAndLeadsBackToTheHall) {
    Enter();
    smsg_battle_link reply;
    // Battle and frame match the running ones, so only the seats are wrong: 20 teams of 10 would
    // be 200 players. The world must not be filled with them, and the same message appears as for
    // a link lost while loading.
    reply.set_battle_guid(std::stoull(BattlePlayers::battle_guid));
    reply.set_team_num(20);
    reply.set_member_num(10);
    reply.set_zhen(BattlePlayers::zhen);
    reply.mutable_state()->set_zhen(BattlePlayers::zhen);
    Receive(opclient_t::SMSG_BATTLE_LINK, reply);
    game().Wait(kDialogButton);
    EXPECT_EQ(game().Text("SelectPanel/des"), Config::get_t_script_str("BattleTcp_008"));
    EXPECT_LE(BattlePlayers::players_list.size(), 6);
    game().Click(kDialogButton);
    game().Wait("HallPanel");
}

TEST_F(OnlineBattle, AnEndThatCrossesARebuildIsShownFromTheRebuiltWorld) {
    options_.local_server.battle.tick = 10ms;
    Enter();
    WalkAndThrow();
    // Stalls until the world is too far behind to play on and is cleared to be rebuilt; the end comes
    // meanwhile.
    for (auto stall = 2s; BattlePlayers::start && stall < 20s; stall *= 2) {
        // Single steps follow each stall, so that the loop stops as soon as the world has been
        // cleared and before it is built anew.
        std::this_thread::sleep_for(stall);
        game().Step();
    }
    ASSERT_FALSE(BattlePlayers::start);
    // There is no world to rank the players from at this point, so the end has to be remembered
    // and shown after the rebuild.
    Receive(opclient_t::SMSG_BATTLE_FINISH, smsg_battle_zhen{});
    EXPECT_FALSE(game().IsShown("BattlePanel/end_panel"));

    game().Wait("BattlePanel/end_panel");
    ASSERT_TRUE(BattlePlayers::me);
    // The place shown must be the one that the rebuilt world gives.
    EXPECT_EQ(game().Text("BattlePanel/end_panel/top/mid/text"),
              std::to_string(PlaceOf(RankByScore(), BattlePlayers::me->player.guid)));
}

TEST_F(OnlineBattle, ASecondEndOfTheBattleLeavesTheResultsWhereThePlayerIs) {
    Enter();
    // Ended at once: the test looks only at what a second end notice does to the end screens, and the
    // server's replay of what was played pays it, as at the end of the time.
    EndOnlineBattleNow(game());
    // Moves on from the end screen to the list of results, the place the second notice must not
    // pull the player back from.
    OpenResultList(game());
    Receive(opclient_t::SMSG_BATTLE_FINISH, smsg_battle_zhen{});
    game().StepSeconds(1);
    EXPECT_TRUE(game().IsShown("BattlePanel/result_panel"));
    EXPECT_FALSE(game().IsShown("BattlePanel/end_panel"));
}

/// The relay holds the link but never ticks; the test sends a battle that was first played with no views.
class RecordedBattle : public GameTest {
protected:
    void SetUp() override {
        // With an hour between ticks the relay sends none during a test, so the frames come only
        // from the ticks that the test delivers.
        options_.local_server.battle.tick = 1h;
        AskForOnlineBattle(LaunchToHall());
        game().Wait("LoadPanel");
        game().WaitGone("LoadPanel");
        // The scripted battle has players of its own, so the client is told which of them is the
        // local one.
        BattlePlayers::settings.local_guid = std::to_string(kFirstHuman);
    }

    /// Leaves the world at the battle's end.
    static smsg_battle_link Record(const BattlePlan& plan) {
        // The world stays as the recording left it, so its digest, ranking or snapshot can be
        // taken until the next link reply arrives.
        smsg_battle_link record;
        WithoutViews([&] { record = PlayScriptedBattle(plan); });
        return record;
    }

    static void WithoutViews(const std::function<void()>& play) {
        // The old world is ended while its views are still connected. These are noted before they
        // are taken away, and put back afterwards for the battle that is to be watched.
        BattlePlayers::Fini();
        WorldView& view = BattlePlayers::view();
        WorldProgress& progress = BattlePlayers::progress();
        WorldHost& host = BattlePlayers::host();
        BattlePlayers::Connect(nullptr, nullptr, nullptr);
        play();
        BattlePlayers::Connect(&view, &progress, &host);
    }

    void WatchUntil(int end_frame) {
        constexpr int kTicksPerStep = 5;
        // The first step lets the client take up the link reply before any ticks are added.
        game().Step();
        smsg_battle_zhen tick;
        tick.set_curzhen(0);
        // Frames count from 0, so the last one to be released is end_frame - 1.
        tick.set_maxzhen(end_frame - 1);
        while (BattlePlayers::zhen < end_frame) {
            // Five ticks go in for every five frames of display time, so the client gets them at
            // the pace at which it plays them.
            for (int i = 0; i < kTicksPerStep; ++i) Receive(opclient_t::SMSG_BATTLE_ZHEN, tick);
            game().application().Step(kTicksPerStep * kFrameMs / 1000.0f);
        }
    }
};

TEST_F(RecordedBattle, ComesOutTheSameWithViewsAsWithout) {
    for (const BattlePlan& plan :
         {BattlePlan{}, BattlePlan{.type = 1, .team_num = 2, .member_num = 3, .frames = 3000}}) {
        smsg_battle_link reply = Record(plan);
        // Taken before the reply is delivered, since that replaces the recorded world.
        const auto without_views = StateDigest();

        // The first 100 frames are replayed at once to catch up; the rest are played by ticks with
        // the views watching. The result thus covers both ways of playing.
        reply.set_zhen(100);
        Receive(opclient_t::SMSG_BATTLE_LINK, reply);
        WatchUntil(plan.frames);
        EXPECT_EQ(StateDigest(), without_views);
    }
}

TEST_F(RecordedBattle, HostileOperationsUpsetNeitherTheViewsNorTheWorld) {
    constexpr int kFrames = 600;
    for (const int seed : {1, 2}) {
        // An empty recording gives only the set-up of the battle; the hostile orders are added to
        // it and then played without views as the measure. Seed 1 gives type 1 and seed 2 type 0,
        // so both kinds are covered.
        smsg_battle_link reply = Record({.seed = seed, .type = seed % 2, .frames = 0});
        AddHostileOperations(reply, seed, kFrames);
        WithoutViews([&] { CatchUp(reply); });
        const auto without_views = StateDigest();

        // Nothing is replayed in advance, so the views see every frame.
        reply.set_zhen(0);
        Receive(opclient_t::SMSG_BATTLE_LINK, reply);
        WatchUntil(kFrames);
        EXPECT_EQ(StateDigest(), without_views) << "seed " << seed;
    }
}

TEST_F(RecordedBattle, AnEndRightBehindTheLinkReplyIsShownOnceTheWorldHasCaughtUp) {
    constexpr int kFrames = 3000;
    smsg_battle_link reply = Record({.frames = kFrames});
    // Read from the recorded world while it still stands. A place counts from 1, so the assertion
    // makes sure that the local player was ranked at all.
    const int place = PlaceOf(RankByScore(), BattlePlayers::settings.local_guid);
    ASSERT_GT(place, 0);

    reply.set_zhen(kFrames);
    Receive(opclient_t::SMSG_BATTLE_LINK, reply);
    // Delivered with no step in between, so the end is there before a single frame has been
    // replayed. Shown at once, it would rank an unfinished world.
    Receive(opclient_t::SMSG_BATTLE_FINISH, smsg_battle_zhen{});
    game().Wait("BattlePanel/end_panel");
    EXPECT_EQ(BattlePlayers::zhen, kFrames);
    EXPECT_EQ(game().Text("BattlePanel/end_panel/top/mid/text"), std::to_string(place));
}

TEST_F(RecordedBattle, AnEndRightBehindTicksNotYetPlayedIsShownFromTheLastFrameTheyRelease) {
    constexpr int kFrames = 3000;
    constexpr int kTicksAhead = 100;
    smsg_battle_link reply = Record({.frames = kFrames});
    const int place = PlaceOf(RankByScore(), BattlePlayers::settings.local_guid);
    ASSERT_GT(place, 0);

    // Leaves 100 of the 3000 frames to be released by ticks, so the replay has to stop at 2900.
    reply.set_zhen(kFrames - kTicksAhead);
    Receive(opclient_t::SMSG_BATTLE_LINK, reply);
    // Waits until the world has started and is no longer running fast to catch up.
    game().WaitUntil("the replay", [] { return BattlePlayers::start && !BattlePlayers::jiasu; });
    ASSERT_EQ(BattlePlayers::zhen, kFrames - kTicksAhead);
    // The ticks and the end come in one read of the link, before the next frame plays any of them.
    smsg_battle_zhen tick;
    tick.set_maxzhen(kFrames - 1);
    // The limit lies at frame 2999, and a hundred ticks release exactly what is missing from 2900.
    for (int i = 0; i < kTicksAhead; ++i) Receive(opclient_t::SMSG_BATTLE_ZHEN, tick);
    Receive(opclient_t::SMSG_BATTLE_FINISH, smsg_battle_zhen{});
    EXPECT_FALSE(game().IsShown("BattlePanel/end_panel"));

    game().Wait("BattlePanel/end_panel");
    EXPECT_EQ(BattlePlayers::zhen, kFrames);
    EXPECT_EQ(game().Text("BattlePanel/end_panel/top/mid/text"), std::to_string(place));
}

TEST_F(RecordedBattle, ResumesFromASnapshotWithEverythingShown) {
    constexpr int kFrame = 2600;
    smsg_battle_link reply = Record({.frames = kFrame});
    // Checksum and snapshot are both taken from the recorded world before the reply replaces it.
    const int checksum = StateChecksum();
    *reply.mutable_state() = TakeSnapshot();
    reply.set_is_state(2);
    // Without the orders the battle cannot be replayed, so all that is found afterwards has to
    // come from the snapshot.
    reply.clear_ops();

    Receive(opclient_t::SMSG_BATTLE_LINK, reply);
    WatchUntil(kFrame);
    EXPECT_EQ(StateChecksum(), checksum);
    BattlePlayers::ForEachUnit([](const BattleAnimal& unit) {
        // Views start exactly where their units are and do not glide in from elsewhere.
        EXPECT_EQ(Battle::scene().ViewOf(unit)->posobj->position(), ScenePoint(unit.animal.position()));
    });
    // With no items lying about, the loop below would check nothing.
    ASSERT_FALSE(BattlePlayers::items.empty());
    for (const auto& [tid, item] : BattlePlayers::items) EXPECT_TRUE(Battle::scene().ItemObject(tid));
    // Two hundred more frames show that the resumed world can also be played on.
    WatchUntil(kFrame + 200);
}

TEST_F(RecordedBattle, AReplayEndsWithTheTalentsAsTheyAre) {
    // The first is caught up within one step of the display, and leaves a point to spend.
    for (const int frames : {172, 3000}) {
        SCOPED_TRACE(frames);
        Receive(opclient_t::SMSG_BATTLE_LINK, Record({.frames = frames}));
        WatchUntil(frames + 40);
        const battle_player& me = BattlePlayers::me->player;
        std::map<std::string, std::string> owned;
        // Ids and levels stand in two lists of equal order, joined here by index.
        for (std::size_t i = 0; i < me.talent_id.size(); ++i)
            owned[std::to_string(me.talent_id[i])] = std::to_string(me.talent_level[i]);

        std::map<std::string, std::string> shown;
        for (const Ref<Object>& ball : Battle::battle_panel->Child("Bottom/foodsIcon").children()) {
            // A ball is named after its talent and its label holds the level. Inactive ones are
            // not shown and do not count, so a talent too many fails as surely as one missing.
            if (ball->active()) shown[ball->name()] = ball->Get<engine::ui::Label>("sprite/num").text();
        }
        EXPECT_EQ(shown, owned);
        // The panel for choosing talents is open exactly when there are points to spend.
        EXPECT_EQ(Battle::battle_panel->Child("Bottom/talent_panel").active(), me.talent_point > 0);
    }
}

TEST_F(RecordedBattle, AReplayFliesNothingForThePickUpsItPlaysAgain) {
    constexpr int kFrame = 5555;
    Receive(opclient_t::SMSG_BATTLE_LINK, Record({.frames = kFrame}));
    // Looks just two frames after the replay, when icons set flying by it would still be on their
    // way.
    WatchUntil(kFrame + 2);
    for (const Ref<Object>& icon : Battle::battle_panel->Child("bottomleft/effectpanel").children())
        EXPECT_FALSE(icon->active()) << icon->name();
}

TEST_F(RecordedBattle, AReplayCountsDownToTheRevivalFromTheKnockOut) {
    // The local player is knocked out 28 frames before the end of the recording.
    constexpr int kFrame = 4500;
    Receive(opclient_t::SMSG_BATTLE_LINK, Record({.frames = kFrame}));
    WatchUntil(kFrame + 1);
    ASSERT_TRUE(BattlePlayers::me->is_die);
    game().StepSeconds(0.15f);
    // The 28 frames since the knock-out are 1.4 seconds at 20 frames a second. A countdown begun
    // only at the end of the replay would stand at 4.95 seconds and show "4".
    EXPECT_EQ(Battle::battle_panel->Child("die_report/fuhuo").Get<engine::ui::Label>().text(), "3")
        << "whole seconds, from 3.55 seconds left";
}

}  // namespace
}  // namespace test
