/*
 * Battle and lobby goals are checked against small tables written inside the tests. Start loads
 * the tables, builds two players and a fresh pop-up, and initialises the checkers; a test then
 * changes the players or their records and reports deeds or a finished battle. Battle counts land
 * in the tally of BattleAchieve, which Counted and Listed turn into plain pairs, while goals
 * reached land in the pop-up's queue, read by Queued. Nearly all of this state is static and
 * outlives a test, so Start must run before anything else is touched.
 */
#include <gmock/gmock.h>

#include "game/aftermath/achievements/battle_achieve.h"
#include "game/aftermath/achievements/lua_achieve.h"
#include "game/battle/battle_players.h"
#include "game/data/self.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "tests/game/data/memory_tables.h"
#include "tests/support/world_test.h"

namespace test {
namespace {

using namespace game;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr int kBoy = 1001;
constexpr int kGirl = 1002;
constexpr int kBuff = 7;

/// The local player, a boy who leads on score, and a girl, in an online single battle; the hall's pop-up
/// queue shows what the checks reach.
class Achievements : public WorldTest {
protected:
    /// Starts afresh with these goals, each "dtype, pre or level, target, kind, parameters", numbered from 1.
    void Start(const std::vector<std::string>& achievements, const std::vector<std::string>& tasks = {}) {
        // The id is taken from the size before the row is added, so the first goal gets 1. The
        // goal's text starts at the given column and its comma-separated parts fill the columns
        // after it.
        const auto numbered = [](const std::vector<std::string>& goals, int column) {
            std::vector<MemoryTables::SparseRow> rows;
            for (const auto& goal : goals)
                rows.push_back({{0, std::to_string(rows.size() + 1)}, {column, goal}});
            return rows;
        };
        const TableSource goals = MemoryTables()
                                      .Add("t_achievement", 17, numbered(achievements, 5))
                                      .Add("t_task", 19, numbered(tasks, 3))
                                      .source();
        Config::Init(Config::kEnglish, [&](const std::string& name) {
            // A table written by the test wins over the packaged one of the same name; the other
            // tables that Init asks for come from the package.
            return goals(name) ? goals(name) : PackagedTables()(name);
        });
        // This goes straight into the loaded tables, so it has to follow Config::Init. The two
        // attributes let a goal ask for 21, the second one, and not just for the first.
        BattleTables::t_battle_buffs[kBuff].attr = {{.ptype = 1, .param1 = 20}, {.ptype = 1, .param1 = 21}};

        self::player = std::make_shared<kez::player_t>();
        self::player->set_level(1);
        // Assigning the whole struct also resets the fields not named here, such as an is_online
        // that an earlier test switched off.
        BattlePlayers::settings = {.is_online = true};
        BattlePlayers::battle_type = battle_kind::kSingle;
        BattlePlayers::players_list = {MakePlayer("1001", kBoy, 0, 100), MakePlayer("1002", kGirl, 1, 50)};
        BattlePlayers::me = BattlePlayers::players_list.front();
        BattleAchieve::Init();
        LuaAchieve::OnInit();
        AchieveAnimation::Instance = Object::Create("achievements").AddComponent<AchieveAnimation>();
        // The pop-up above is new and its queue starts empty, so the read position has to go back
        // with it.
        seen_ = 0;
    }

    /// What reached the pop-up's queue since the last look.
    std::vector<int> Queued() {
        const std::deque<hall_achieve_data>& queued = AchieveAnimation::Instance->Queued();
        std::vector<int> fresh;
        // The queue is read without being emptied, so seen_ marks where the last look ended. It
        // must not exceed the queue's size.
        for (auto it = queued.begin() + static_cast<std::ptrdiff_t>(seen_); it != queued.end(); ++it)
            fresh.push_back(it->achieve_id);
        seen_ = queued.size();
        return fresh;
    }

    static std::shared_ptr<BattleAnimalPlayer> MakePlayer(std::string guid, int role_id, int sex, int score) {
        battle_player record;
        record.guid = std::move(guid);
        record.role_id = role_id;
        record.sex = sex;
        record.score = score;
        return std::make_shared<BattleAnimalPlayer>(record);
    }

    static battle_player& me() { return BattlePlayers::me->player; }
    static battle_player& girl() { return BattlePlayers::players_list.back()->player; }
    static AchieveRecords& records() { return BattlePlayers::me->achieveRecords; }
    static WorldProgress& world() { return BattleAchieve::progress(); }
    static void Kill() {
        world().OnlyBattleKillRelation(*BattlePlayers::me, *BattlePlayers::players_list.back());
    }
    static std::vector<std::pair<int, int>> Listed(const BattleAchieve::Counts& counts) {
        return {counts.begin(), counts.end()};
    }
    static auto Counted() { return Listed(BattleAchieve::tally().achievements); }

    size_t seen_ = 0;
};

TEST_F(Achievements, EachDeedAdvancesTheGoalsItFitsAndNoNearMiss) {
    // The odd-numbered goals fit what follows; each even one misses by one condition.
    Start({"2,0,9,7,3", "2,0,9,7,4", "2,0,9,20,1001,1", "2,0,9,20,1001,0", "2,0,9,19,1001,1002",
           "2,0,9,19,1002,1001", "2,0,9,11,30,2,40,2", "2,0,9,11,30,2,40,3", "2,0,9,14,30,2,40",
           "2,0,9,14,30,2,41", "2,0,9,11,30,1,0,3", "2,0,9,11,30,1,1,3", "2,0,9,32,2", "2,0,9,32,3",
           "2,0,9,23,21,2", "2,0,9,23,21,3", "2,0,9,22", "2,0,9,23,22,1", "2,0,9,16"});
    me().lsha = 3;
    records().bufferKill[kBuff] = 2;
    // The lambda runs twice, the second time with both flags set. Goal 9 ends at 4, so a single
    // pass can add more than one.
    const auto do_everything = [] {
        Kill();
        world().OnlyBattleSkillRelationForSkill(*BattlePlayers::me, 30, 40, 2);
        world().OnlyBattleSkillRelationForMan(*BattlePlayers::me, 30, {{"a", 0}, {"b", 0}, {"c", 1}});
        world().BattleBuffer(*BattlePlayers::me, kBuff);
        world().AttackXueRen(*BattlePlayers::me);
    };
    do_everything();
    girl().is_jf = BattlePlayers::me->is_die = true;
    do_everything();
    // ElementsAre checks the order as well as the counts, and the order is not that of the ids: 17
    // comes before 13. Moving a deed within the lambda can therefore break this.
    EXPECT_THAT(Counted(), ElementsAre(Pair(1, 1), Pair(3, 2), Pair(5, 2), Pair(7, 1), Pair(9, 4),
                                       Pair(11, 1), Pair(15, 2), Pair(19, 2), Pair(17, 1), Pair(13, 1)));

    // The tally still holds the counts above, so it is cleared first; what stays empty afterwards
    // shows that an offline battle counts nothing.
    world().Init();
    BattlePlayers::settings.is_online = false;
    do_everything();
    EXPECT_THAT(Counted(), IsEmpty());
}

TEST_F(Achievements, TheFinishJudgesTheWholeBattle) {
    struct Case {
        std::string goal;
        // A plain function pointer takes only lambdas without captures, which is why they work
        // through the static accessors and BattlePlayers.
        void (*fall_short)();
    };
    // The girl starts at 50 against 100, so 101 puts her one point ahead.
    const auto lose = [] { girl().score = 101; };
    const auto play_in_teams = [] { BattlePlayers::battle_type = battle_kind::kTeam; };
    const Case cases[] = {
        {"6,3", [] { me().sha = 2; }},
        {"8", [] { me().die = 1; }},
        {"8", play_in_teams},
        {"9", lose},
        {"9", play_in_teams},
        {"12", [] { records().IsUseSkill = true; }},
        {"13", [] { records().IsUseNormalToKill = true; }},
        {"17,1,3", [] { records().killFemale = 2; }},
        {"18,1,3", [] { records().killMale = 1; }},
        {"21,2", [] { records().kills["a"] = 1; }},
        {"25,0,1", [] { records().blood_ten_pert = 0; }},
        {"26,0,2", [] { records().quietKills = 1; }},
        {"27,2", [] { records().kills.erase("b"); }},
        {"28,0,3", [] { records().killHeader = 2; }},
        {"29", [] { records().killMale = 1; }},
        {"33", [] { BattlePlayers::players_list.erase(BattlePlayers::players_list.begin()); }},
        {"34,2", [] { records().killCaos = 2; }},
    };
    for (const Case& test : cases) {
        // Starting again for each case also undoes the last fall_short: team mode, a changed score
        // or a player taken off the list.
        Start({"2,0,1," + test.goal});
        me().sha = 3;
        // Fields left out take their defaults, so killMale is 0 here, and the cases that set it to
        // 1 spoil a battle with female victims alone.
        records() = {.IsUseSkillToKill = true,
                     .killHeader = 3,
                     .killFemale = 3,
                     .quietKills = 2,
                     .blood_ten_pert = 1,
                     .killCaos = 3,
                     .kills = {{"a", 2}, {"b", 1}}};
        BattleAchieve::OnlyBattleFinish();
        EXPECT_THAT(Counted(), ElementsAre(Pair(1, 1))) << test.goal;

        // Clears the count of the first finish; otherwise the second one could not show an empty
        // tally.
        BattleAchieve::Init();
        test.fall_short();
        BattleAchieve::OnlyBattleFinish();
        EXPECT_THAT(Counted(), IsEmpty()) << test.goal;
    }
}

TEST_F(Achievements, AChainOffersOnlyItsFirstUnclaimedEntry) {
    Start({"2,0,1,6,1", "2,1,1,6,5", "2,2,1,6,1",             // The second fails, so the third is not tried.
           "2,0,1,12", "2,4,1,12",                            // This kind never gets past its first...
           "2,0,1,18,0,3", "2,6,1,18,1,2", "2,7,1,18,1,1"});  // ...and this one skips what fails.
    self::player->add_achieve_reward(1);
    self::player->add_achieve_reward(4);
    // With 2 in both fields, goal 2 fails because it asks for 5, and goal 3 stays uncounted
    // although its 1 is met. Goal 5 would fit as well, since no skill was used, but is not
    // offered. In the last chain 6 fails, 7 asks for 2 and counts, and 8 is left alone.
    me().sha = records().killFemale = 2;
    BattleAchieve::OnlyBattleFinish();
    EXPECT_THAT(Counted(), ElementsAre(Pair(7, 1)));
}

TEST_F(Achievements, TasksAreTestedRowByRow) {
    Start({}, {"1,2,9,5", "1,2,9,39,1", "1,2,9,39,2", "1,2,1,10,4", "1,2,1,10,5", "1,2,1,38,100",
               "1,2,1,38,101", "1,2,1,138,100", "1,2,9,9"});
    Kill();
    Kill();
    // Matches the 4 of task 4 and falls one short of task 5. Tasks 6 and 7 do the same with the
    // starting score of 100.
    me().level = 4;
    world().BattleRoleLevelCheck(*BattlePlayers::me);
    BattleAchieve::OnlyBattleFinish();
    EXPECT_THAT(Listed(BattleAchieve::tally().tasks),
                ElementsAre(Pair(1, 2), Pair(2, 2), Pair(4, 1), Pair(9, 1), Pair(6, 1)));
}

TEST_F(Achievements, TheReplyBooksTheCountsAndQueuesWhatIsReached) {
    Start({"2,0,10,5", "2,0,50,5", "1,0,50,5"});
    // One short of the target of 10, so the first kill completes goal 1 and the second goes beyond
    // it.
    self::add_achieve_num(1, 9, true);
    Kill();
    Kill();
    EXPECT_THAT(BattleAchieve::completeAchieve, ElementsAre(1));
    EXPECT_THAT(Queued(), IsEmpty());

    BattleAchieve::SMSG_BATTLE_ACHIEVE();
    // 9 and two kills would make 11, but the booked number stops at the target.
    EXPECT_EQ(self::get_achieve_num(1), 10);
    EXPECT_EQ(self::get_achieve_num(2), 2);
    EXPECT_EQ(self::get_achieve_num(3), 0) << "the lobby counts this one";
    EXPECT_THAT(Queued(), ElementsAre(1));
}

TEST_F(Achievements, TheLobbyQueuesEachOncePerSignIn) {
    Start({"1,0,1,2", "1,1,2,2", "1,2,3,2", "1,0,1,1,2,0", "1,0,1,1,1,0", "1,0,2,3,1001", "1,0,1,130",
           "1,0,1,30"});
    self::player->set_level(2);
    self::player->add_achieve_reward(1);
    self::roles = {std::make_shared<kez::role_t>()};
    self::roles[0]->set_template_id(kBoy);
    self::roles[0]->set_level(2);
    self::add_achieve_num(7, 1, false);
    self::add_achieve_num(8, 1, false);
    // Runs the lobby's checks one after another and returns just what this round added to the
    // queue.
    const auto check_all = [this] {
        LuaAchieve::AccountLevelUp();
        LuaAchieve::RoleAmountChange(true);
        LuaAchieve::RoleStarLevelUp();
        LuaAchieve::TTypeChange();
        return Queued();
    };

    // Goal 8 is passed in as already shown, so it is missing from the next list although its
    // number is reached.
    LuaAchieve::LoadFromClient({8});
    EXPECT_THAT(check_all(), ElementsAre(2, 4, 6, 7));
    EXPECT_THAT(check_all(), IsEmpty());
    LuaAchieve::OnInit();
    // OnInit forgets what was shown: the same four return, and goal 8, no longer held back, makes
    // five.
    EXPECT_EQ(check_all().size(), 5u);
}

}  // namespace
}  // namespace test
