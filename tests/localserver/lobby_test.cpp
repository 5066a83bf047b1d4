/*
 * Plays a client's part against a running local server and checks both what comes back over the
 * link and what the server then has stored. Most tests share a fixture with one signed-in player:
 * a request goes out by its opcode, its reply or refusal is awaited, and the stored player is
 * compared with it. Time passes only where a test moves the clock that the server reads, so a day
 * or a whole battle takes no real waiting. Where something must outlast the server, a test stops
 * it, starts another on the same folder and connects a new link.
 */
#include "game/data/rules/economy.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/net/proto/social.pb.h"
#include "localserver/storage/database.h"
#include "localserver/storage/players.h"
#include "tests/localserver/server_fixture.h"

namespace localserver {
namespace {

using game::Config;
namespace rules = game::rules;
using testing::ElementsAre;
using testing::HasSubstr;

class Lobby : public ServerFixture {
protected:
    // The link's default initializer has connected by the time this body runs, so a test starts
    // with its player signed in.
    Lobby() { link_.SignIn("token"); }

    // Puts the link's own player straight into the state that a test needs, such as a level or a
    // card, without playing up to it.
    void Edit(const std::function<void(kez::player_t&)>& edit) { server_->EditPlayer(link_.guid, edit); }

    // For requests that must be turned down: it sends and then waits for the error, which the
    // caller compares with the expected text.
    pb::smsg_error Refused(opclient_t opcode, const google::protobuf::Message& request) {
        link_.Send(opcode, request);
        return link_.AwaitError();
    }
    pb::smsg_error Refused(opclient_t opcode) {
        link_.Send(opcode);
        return link_.AwaitError();
    }

    // Connects to `port()` as it is built, which works because the base fixture is constructed
    // first. It belongs to that one server: tests that restart the server go on with a `GameLink`
    // of their own.
    GameLink link_{port()};
};

/// The first achievement that is, or is not, counted in battles.
const game::t_achievement& FirstAchievement(bool counted_in_battle) {
    // A target above 1 leaves out goals that a single count would reach. The reference returned
    // points into the configuration's table, not to a copy.
    for (const auto& [id, row] : Config::t_achievements) {
        if ((row.dtype == game::Goal::kCountedInBattle) == counted_in_battle && row.target_num > 1)
            return row;
    }
    throw std::logic_error("no such achievement");
}

// ' snowDay' pays and 'SNOWDAY' is later refused as used, so neither case nor the leading space
// makes another code. The second half runs after a restart, which shows that both the gold and the
// mark on the code were stored.
TEST_F(Lobby, GiftCodePaysOnceAndBalancesFollowTheReply) {
    EXPECT_THAT(Refused(CMSG_LIBAO, Make<pb::cmsg_libao>("code: 'SLUSH'")), Says("Server_unknown_code"));
    link_.Send(CMSG_LIBAO, Make<pb::cmsg_libao>("code: ' snowDay'"));
    const auto gift = link_.Await<pb::smsg_libao>(SMSG_LIBAO);
    EXPECT_THAT(gift.value1s(), ElementsAre(game::kResourceGold, game::kResourceJewel));
    EXPECT_THAT(gift.value2s(), ElementsAre(500, 50));
    const auto balances = link_.Await<pb::smsg_notify_resource>(SMSG_NOTIFY_RESOURCE);
    EXPECT_EQ(std::pair(balances.gold(), balances.jewel()), std::pair(500, 50));

    Restart();
    GameLink again(port());
    EXPECT_EQ(again.SignIn("token").player().gold(), 500);
    again.Send(CMSG_LIBAO, Make<pb::cmsg_libao>("code: 'SNOWDAY'"));
    EXPECT_THAT(again.AwaitError(), Says("Server_used_code"));
}

// A second connection to the server's database makes each insert into `players` fail. The one
// message that arrives is the error, without a gift reply or a balance. Once the trigger is gone
// the same code pays exactly 500, so the failed attempt left neither gold nor a used mark behind.
TEST_F(Lobby, GrantThatCannotBeStoredIsNeverAnnounced) {
    Database database(folder_.path());
    // FAIL leaves the row written, so only the rollback takes the grant back.
    database.Run(
        "CREATE TRIGGER full_disk AFTER INSERT ON players BEGIN SELECT RAISE(FAIL, 'disk full'); END");
    link_.Send(CMSG_LIBAO, Make<pb::cmsg_libao>("code: 'SNOWDAY'"));
    EXPECT_THAT(link_.Drain(), ElementsAre(SMSG_ERROR));

    database.Run("DROP TRIGGER full_disk");
    link_.Send(CMSG_LIBAO, Make<pb::cmsg_libao>("code: 'SNOWDAY'"));
    EXPECT_EQ(link_.StoredPlayer().gold(), 500);
}

TEST_F(Lobby, CardRewardsNeedTheirCardAndPayOnce) {
    const std::function<void(kez::player_t&)> earn[] = {
        [](kez::player_t& player) { player.set_first_recharge(1); },
        [](kez::player_t& player) { player.set_yue_time(kSaturdayNoon + 100 * kHour); },
        [](kez::player_t& player) { player.set_nian_time(kSaturdayNoon + 100 * kHour); },
    };
    // `type` is also the index into `earn`. The order matters: type 1 has to be claimed before the
    // edit for type 2, which from then on shuts type 1 out.
    for (int type = 0; type < 3; ++type) {
        const auto claim = Make<pb::cmsg_vip_reward>("type: {}", type);
        EXPECT_THAT(Refused(CMSG_VIP_REWARD, claim), Says("Server_not_earned")) << type;
        Edit(earn[type]);
        link_.Send(CMSG_VIP_REWARD, claim);
        const auto reply = link_.Await<pb::smsg_vip_reward>(SMSG_VIP_REWARD);
        ASSERT_EQ(reply.roles_size(), 1) << type;
        EXPECT_THAT(link_.StoredPlayer().role_guid(), testing::Contains(reply.roles(0).guid()));
        EXPECT_THAT(Refused(CMSG_VIP_REWARD, claim), Says("Server_claimed")) << type;
    }

    // Both cards were set to run 100 hours and only 24 have passed, so the refusal of type 1 below
    // does not come from an expired card. Three of the four roles are the rewards claimed above.
    now_ += 24 * kHour;
    EXPECT_EQ(link_.SignIn("token").roles_size(), 4);
    EXPECT_THAT(Refused(CMSG_VIP_REWARD, Make<pb::cmsg_vip_reward>("type: 1")), Says("Server_not_earned"))
        << "the year card replaces the month card";
    link_.Send(CMSG_VIP_REWARD, Make<pb::cmsg_vip_reward>("type: 2"));
    EXPECT_EQ(link_.Await<pb::smsg_vip_reward>(SMSG_VIP_REWARD).roles_size(), 0)
        << "the role is owned by now";
}

TEST_F(Lobby, VideoAndShareAreBookedAsTheClientBooksThem) {
    link_.Send(CMSG_ADVERTISEMENT);
    link_.Send(CMSG_FENXIANG);
    // The balance notice follows the video's reply and none follows the share's, in keeping with
    // the jewels below, which are one video's worth.
    EXPECT_THAT(link_.Drain(), ElementsAre(SMSG_ADVERTISEMENT, SMSG_NOTIFY_RESOURCE, SMSG_FENXIANG));
    const kez::player_t player = link_.StoredPlayer();
    EXPECT_EQ(player.jewel(), rules::kJewelsPerVideo);
    EXPECT_EQ(player.advertisement_num(), 1);
    EXPECT_EQ(player.advertisement_time(), kSaturdayNoon);
    EXPECT_EQ(player.fenxiang_state(), 1);
}

TEST_F(Lobby, VideosPayOneAfterTheOtherSoManyADay) {
    const auto watch = [&] {
        link_.Send(CMSG_ADVERTISEMENT);
        link_.Await(SMSG_ADVERTISEMENT);
    };
    // The clock stands still during this loop, so videos need no pause between them; only their
    // number in a day is limited.
    for (int video = 0; video < rules::kVideosPerDay; ++video) watch();
    EXPECT_THAT(Refused(CMSG_ADVERTISEMENT), Says("Server_daily_limit"));
    EXPECT_EQ(link_.StoredPlayer().jewel(), rules::kVideosPerDay * rules::kJewelsPerVideo);

    now_ += 24 * kHour;
    link_.SignIn("token");
    watch();
}

TEST_F(Lobby, CountsReportedWithoutAReplayedBattleOpenNoClaim) {
    const game::t_achievement& goal = FirstAchievement(true);
    // The count is the largest that a signed 32-bit number holds. It is answered like an ordinary
    // report, yet the claim for the same goal is refused below.
    link_.Send(CMSG_BATTLE_ACHIEVE, Make<pb::cmsg_battle_achieve>("id: {} num: 2147483647", goal.id));
    link_.Send(CMSG_BATTLE_TASK);
    link_.Send(CMSG_BATTLE_DAILY);
    EXPECT_THAT(link_.Drain(), ElementsAre(SMSG_BATTLE_ACHIEVE, SMSG_BATTLE_TASK, SMSG_BATTLE_DAILY))
        << "the client books its own view on the replies";
    EXPECT_THAT(link_.StoredPlayer().achieve_id(), ElementsAre());
    EXPECT_THAT(Refused(CMSG_ACHIEVE, Make<pb::cmsg_achieve>("id: {}", goal.id)), Says("Server_not_earned"));
    // Two ids with one count, or a negative count, are refused outright, unlike the well-formed
    // reports above.
    EXPECT_THAT(Refused(CMSG_BATTLE_ACHIEVE, Make<pb::cmsg_battle_achieve>("id: [1, 2] num: 1")),
                Says("Server_counts_not_taken"));
    EXPECT_THAT(Refused(CMSG_BATTLE_TASK, Make<pb::cmsg_battle_task>("id: 1 num: -1")),
                Says("Server_counts_not_taken"));
    EXPECT_THAT(log_.text(), HasSubstr("reported other battle counts than its replay"));
}

TEST_F(Lobby, OfflineBattlePaysOnceAndRanksOnlyBeginners) {
    constexpr std::uint64_t kBattleMs = 8 * 60'000;
    const auto report = Make<pb::cmsg_offline_battle_end>("rank: 1");
    // The clock may move only once the server has taken the notice, or the battle would count as
    // begun eight minutes late. The notice with `fight: 0` does not call the battle off, as it is
    // still paid.
    const auto play = [&] {
        link_.Send(CMSG_OFFLINE_BATTLE, Make<pb::cmsg_offline_battle>("fight: 8"));
        link_.Send(CMSG_OFFLINE_BATTLE, Make<pb::cmsg_offline_battle>("fight: 0"));
        link_.Send(CMSG_BATTLE_DAILY);  // Its answer shows that the notice has arrived.
        link_.Await(SMSG_BATTLE_DAILY);
        now_ += kBattleMs;
        link_.Send(CMSG_OFFLINE_BATTLE_END, report);
        return link_.Await<pb::smsg_offline_battle_end>(SMSG_OFFLINE_BATTLE_END);
    };
    const int gold = GoldOfFirstWin(link_.SignIn("token"));
    link_.Send(CMSG_GUIDE);
    link_.Await(SMSG_GUIDE);
    const auto beginner = play();
    EXPECT_EQ(std::tuple(beginner.gold(), beginner.exp(), beginner.cup()), std::tuple(gold, 60, 1));
    // The first report used the battle up, so the same report finds nothing left to pay.
    EXPECT_THAT(Refused(CMSG_OFFLINE_BATTLE_END, report), Says("Server_battle_not_counted"));

    Edit([](kez::player_t& player) { player.set_level(3); });
    const auto veteran = play();
    // Both replies say 1 cup and the stored total after two battles is also 1, so the reply gives
    // the standing and the second battle added nothing to it.
    EXPECT_EQ(std::pair(veteran.exp(), veteran.cup()), std::pair(0, 1));
    const kez::player_t player = link_.StoredPlayer();
    EXPECT_EQ(player.gold(), beginner.gold() + veteran.gold());
    EXPECT_EQ(player.battle_gold(), player.gold());
    EXPECT_EQ(player.cup(), 1);
}

TEST_F(Lobby, OfflineBattleStoredByAnOlderServerEndsNoSoonerThanBefore) {
    link_.Send(CMSG_GUIDE);
    link_.Await(SMSG_GUIDE);
    link_.Send(CMSG_OFFLINE_BATTLE, Make<pb::cmsg_offline_battle>("fight: 8"));
    link_.StoredPlayer();  // Once the notice is in.
    // An older server kept the time at which the battle started, and said so in its file.
    const std::uint64_t started = now_;
    Edit([&](kez::player_t& player) { player.set_offline_battle_time(started); });
    // A copy, since the server that holds the original is destroyed on the next line. The version
    // is changed only while no server has the folder open.
    const Settings settings = server_->settings();
    server_.reset();
    Database(folder_.path()).SetVersion(1);
    server_.emplace(settings);

    GameLink link(port());
    link.SignIn("token");
    now_ += 60'000;
    link.Send(CMSG_OFFLINE_BATTLE_END, Make<pb::cmsg_offline_battle_end>("rank: 1"));
    EXPECT_THAT(link.AwaitError(), Says("Server_battle_not_counted"));
    // Set from the start, not added to the minute above: the report is taken exactly 480,000 ms
    // after the battle began. The refusal at one minute did not use the battle up.
    now_ = started + 8 * 60'000;
    link.Send(CMSG_OFFLINE_BATTLE_END, Make<pb::cmsg_offline_battle_end>("rank: 1"));
    link.Await<pb::smsg_offline_battle_end>(SMSG_OFFLINE_BATTLE_END);

    // A file that a newer server wrote is not misread.
    server_.reset();
    Database(folder_.path()).SetVersion(Players::kVersion + 1);
    EXPECT_THROW(server_.emplace(settings), StorageError);
}

TEST_F(Lobby, OfflineReportIsHeldToTheModesSeats) {
    link_.Send(CMSG_GUIDE);
    link_.Await(SMSG_GUIDE);
    link_.Send(CMSG_OFFLINE_BATTLE, Make<pb::cmsg_offline_battle>("fight: 8"));
    link_.StoredPlayer();  // Once the notice is in.
    now_ += 8 * 60'000;
    // Rank 7 is just past the last seat and rank 6 is the last. The refused report leaves the
    // battle open, so the same one is then paid.
    EXPECT_THAT(Refused(CMSG_OFFLINE_BATTLE_END, Make<pb::cmsg_offline_battle_end>("rank: 7")),
                Says("Server_battle_not_counted"));
    link_.Send(CMSG_OFFLINE_BATTLE_END, Make<pb::cmsg_offline_battle_end>("rank: 6"));
    link_.Await<pb::smsg_offline_battle_end>(SMSG_OFFLINE_BATTLE_END);
}

/// A battle that the client times itself: a practice battle, or the tutorial's, whose lessons last as long as
/// the player takes and are followed by a closing fight.
struct TimedBattle {
    const char* what;
    int frames;  ///< The server's setting, which shortens every battle.
    bool tutorial;
    std::uint64_t lessons_ms;  ///< The tutorial's; never over when absent.
    // From the end of the lessons, or from the start of a practice battle, to the report.
    std::optional<std::uint64_t> then_ms;
    bool paid;
};

// The waiting time shrinks with the frames: 800 is a twelfth of 9600, so 480,000 ms becomes 40,000
// for a practice battle, and the tutorial's 150,000 ms after its lessons becomes 12,500. A full
// tutorial paid after 4 minutes and 150 seconds falls short of the eight minutes that practice
// needs.
TEST(TimedBattles, ArePaidOnceTheyCanBeOverAndNotBefore) {
    constexpr std::uint64_t kMinute = 60'000;
    const TimedBattle battles[] = {
        {"a practice battle", 9600, false, 0, 8 * kMinute, true},
        {"a practice battle that cannot have been played", 9600, false, 0, 7 * kMinute, false},
        {"the tutorial, as a newcomer plays it in six and a half minutes", 9600, true, 4 * kMinute, 150'000,
         true},
        {"the tutorial, too soon after its lessons", 9600, true, 10 * kMinute, 2 * kMinute, false},
        {"the tutorial, before its lessons are over", 9600, true, 10 * kMinute, std::nullopt, false},
        {"a shortened practice battle", 800, false, 0, 40'000, true},
        {"a shortened practice battle, too soon", 800, false, 0, 30'000, false},
        {"a shortened tutorial", 800, true, kMinute, 12'500, true},
        {"a shortened tutorial, too soon", 800, true, kMinute, 5'000, false},
    };
    for (const TimedBattle& battle : battles) {
        test::TempFolder folder;
        // Atomic because the server may read its clock from its own threads while the test moves
        // it. Declared before the server, whose clock refers to it, so it is destroyed after it.
        std::atomic<std::uint64_t> now = 1'704'513'600'000;
        Server server(Settings{
            .data_dir = folder.path(), .robots = 0, .battle = {.frames = battle.frames}, .clock = [&now] {
                return now.load();
            }});
        GameLink link(server.settings().game_port);
        ASSERT_EQ(link.SignIn("token").player().is_guide(), 1);
        if (!battle.tutorial) {
            link.Send(CMSG_GUIDE);
            link.Await(SMSG_GUIDE);
        }
        link.Send(CMSG_OFFLINE_BATTLE, Make<pb::cmsg_offline_battle>("fight: 8"));
        link.StoredPlayer();  // Once the notice is in.
        if (battle.tutorial) {
            // Without `then_ms` the lessons' time passes but `CMSG_GUIDE` is never sent, so even
            // ten minutes earn nothing.
            now += battle.lessons_ms;
            if (battle.then_ms) {
                link.Send(CMSG_GUIDE);
                link.Await(SMSG_GUIDE);
            }
        }
        now += battle.then_ms.value_or(0);
        link.Send(CMSG_OFFLINE_BATTLE_END, Make<pb::cmsg_offline_battle_end>("rank: 1"));
        if (battle.paid) {
            EXPECT_GT(link.Await<pb::smsg_offline_battle_end>(SMSG_OFFLINE_BATTLE_END).gold(), 0)
                << battle.what;
        } else {
            EXPECT_THAT(link.AwaitError(), Says("Server_battle_not_counted")) << battle.what;
        }
    }
}

TEST_F(Lobby, FriendRequestWaitsForItsReceiver) {
    GameLink other(port());
    const std::string name = other.SignIn("other").player().name();
    EXPECT_THAT(Refused(CMSG_SOCIAL_APPLY, Make<pb::cmsg_social_apply>("target_guid: 3")),
                Says("Server_no_player"));
    // The second application reaches the receiver again, but the number stays 1 and the list below
    // holds one entry: a repeat does not add a request.
    for (int repeat = 0; repeat < 2; ++repeat) {
        other.Send(CMSG_SOCIAL_APPLY,
                   Make<pb::cmsg_social_apply>("target_guid: {} verify: 'Hello'", link_.guid));
        other.Await(SMSG_SOCIAL_APPLY);
        EXPECT_EQ(link_.Await<pb::smsg_social_apply>(SMSG_SOCIAL_APPLY_RECEIVE).num(), 1);
    }
    link_.Send(CMSG_SOCIAL_LOOK, Make<pb::cmsg_social_look>("type: 1"));
    const auto requests = link_.Await<pb::smsg_social_look>(SMSG_SOCAIL_LOOK);
    ASSERT_EQ(requests.socials_size(), 1);
    EXPECT_EQ(requests.socials(0).name(), name);
    EXPECT_EQ(requests.socials(0).verify(), "Hello");
}

}  // namespace
}  // namespace localserver
