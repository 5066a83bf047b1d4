/*
 * Runs the player store against small tables held in memory and a fresh player record for each
 * test. A test changes the store through self:: functions or writes to the record directly, then
 * checks the record, the derived counts and attributes, and the notices sent through StoreHooks.
 * The store is static state shared by the whole process, so the fixture sets up tables, player and
 * hooks again before each test. The last test needs none of this and checks how token amounts are
 * shown and read back.
 */
#include "game/data/self.h"

#include <gmock/gmock.h>

#include "engine/core/launch_resets.h"
#include "game/data/store_hooks.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/net/proto/shop.pb.h"
#include "game/shell/server_clock.h"
#include "tests/game/data/memory_tables.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The template id points to a row of t_role, while the guid tells apart two roles of the same
// template. The record belongs to no player until it is given to self::add_role.
self::RolePtr Role(uint64_t guid, int template_id, int level = 1) {
    auto role = std::make_shared<kez::role_t>();
    role->set_guid(guid);
    role->set_template_id(template_id);
    role->set_level(level);
    return role;
}

class PlayerStore : public testing::Test {
protected:
    void SetUp() override {
        // A pair such as {27, "71,10,0,0"} fills cells from column 27 on; a plain string starts at
        // column 0. The expected numbers in the tests below are worked out from these rows, so a
        // changed cell can alter several of them.
        test::MemoryTables()
            .Add("t_role", 34,
                 {{{0, "1,,,2"}, {21, "1"}, {27, "71,10,0,0"}},  // By 10 fragments.
                  {{0, "2"}, {27, "72,3,0,1"}},                  // By account level 3.
                  {{0, "3"}, {27, "73,0,1,0"}}})                 // A creature.
            .AddRows("t_role_buff", 10, {"1,,,,,3,3,0,10,5"})
            .AddRows("t_role_level", 5, {"1", "2,4,0,0,100"})
            .AddRows("t_avatar", 9, {"11,,,1"})
            .Add("t_toukuang", 22, {{{0, "4"}, {9, "3,5,0,7"}}})
            .Add("t_exp", 45, {{{0, "1"}}, {{0, "2,100"}}, {{0, "3,200"}, {17, "3,8,0,900"}}, {{0, "4,400"}}})
            .Add("t_vip_attr", 27, {{{0, "1"}, {7, "3,5,0,20"}}, {{0, "2"}, {7, "3,5,0,30"}}})
            .AddRows("t_task", 19, {"1,,,1,2,3,5", "2,,,2,2,3,5"})
            .AddRows("t_daily", 24, {"1,,,,,1,2,5", "2,,,,,1,2,5", "3,,,,,1,9,5"})
            .AddRows("t_daily_reward", 6, {"1,10", "2,20", "3,30"})
            .AddRows("t_achievement_reward", 14, {"1,0,1", "2,10,1", "3,10", "4,10,1", "5,10,1"})
            .Load();
        // Has to come before the assignments to StoreHooks below, so that the recording hooks are
        // the ones left in place.
        HookBase::StandInForTheLayersAbove();
        self::player = player_;
        player_->set_level(1);

        // Each hook adds one word to notices_, so a test can check which hooks ran and also in
        // what order. The hooks hold a pointer to this fixture.
        StoreHooks::refresh_money = [this] { notices_.push_back("money"); };
        StoreHooks::refresh_info = [this] { notices_.push_back("info"); };
        StoreHooks::resource_gained = [this](int) { notices_.push_back("gain"); };
        StoreHooks::level_up = [this] { notices_.push_back(fmt::format("level {}", player_->level())); };
        StoreHooks::show_tip = [this] { notices_.push_back("dots"); };
        StoreHooks::role_amount_change = [this](bool) { notices_.push_back("roles"); };
    }

    // Empties the list as it returns it, so the next check sees only what happened since this one.
    std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }

    const std::shared_ptr<kez::player_t> player_ = std::make_shared<kez::player_t>();
    std::vector<std::string> notices_;
};

TEST_F(PlayerStore, ExperienceAnnouncesEachLevelAndStopsAtTheTop) {
    player_->set_exp(50);
    // 50 + 300 is 350. Reaching level 2 takes 100 and level 3 takes 200, which leaves 50, too
    // little for the 400 of level 4.
    self::add_resource(kResourceExp, 300);
    EXPECT_THAT(TakeNotices(), ElementsAre("level 2", "level 3"));
    EXPECT_EQ(player_->exp(), 50);
    EXPECT_EQ(self::old_level, 1);
    // The value comes from the level 3 row of t_exp, so the attributes already follow the new
    // level.
    EXPECT_EQ(self::get_out_attr(kAttrBattleGoldCap), 900);

    // 1050 pays the 400 for level 4. That is the last row, so the remaining 650 is dropped and not
    // kept.
    self::add_resource(kResourceExp, 1000);
    EXPECT_EQ(player_->level(), 4);
    EXPECT_EQ(player_->exp(), 0);
}

TEST_F(PlayerStore, OnlySnowRefreshesTheBarsAndItsShortfallIsPaidInJewels) {
    self::add_resource(kResourceJewel, 10);
    // Missing gold is simply cut at 0. The 10 jewels stay untouched, unlike with snow below.
    self::add_resource(kResourceGold, -50);
    EXPECT_EQ(self::get_resource(kResourceGold), 0);
    EXPECT_THAT(TakeNotices(), IsEmpty());

    self::add_resource(kResourceSnow, 5);
    EXPECT_THAT(TakeNotices(), ElementsAre("gain", "info", "money", "dots"));
    // 5 - 8 is 3 short, so snow ends at 0 and 3 of the 10 jewels are spent, which also counts
    // towards total_spend.
    self::add_resource(kResourceSnow, -8, false);
    EXPECT_THAT(TakeNotices(), ElementsAre("dots"));
    EXPECT_EQ(self::get_resource(kResourceSnow), 0);
    EXPECT_EQ(self::get_resource(kResourceJewel), 7);
    EXPECT_EQ(player_->total_spend(), 3);
}

TEST_F(PlayerStore, AppliesTheRewardsOfAReply) {
    protocol::game::smsg_item_buy reply;
    // One reward of each type from 2 to 7, sent as four parallel lists the way the reply carries
    // them. value3 gets an entry too, since lists of unequal length are rejected.
    for (const Rds& reward : {Rds{2, 71, 3}, Rds{3, 1, 1}, Rds{4, 11}, Rds{5, 2}, Rds{6, 4}, Rds{7, 9}}) {
        reply.add_types(reward.type);
        reply.add_value1s(reward.value1);
        reply.add_value2s(reward.value2);
        reply.add_value3s(0);
    }
    // Two empty chest slots, marked by 0; the chest reward takes the first one.
    player_->mutable_box_ids()->Resize(2, 0);
    // Read before the rewards arrive, so the 7 checked later can only come from toukuang 4.
    EXPECT_EQ(self::get_out_attr(kAttrChestGold), 0);
    for (const Rds& reward : self::count_reward(reply)) self::add_reward(reward);

    EXPECT_EQ(self::get_item_num(71), 3);
    EXPECT_TRUE(self::has_avatar(11) && self::has_toukuang(4) && self::has_fashion(9));
    EXPECT_THAT(player_->box_ids(), ElementsAre(2, 0));
    EXPECT_EQ(self::get_out_attr(kAttrChestGold), 7);
    // Six rewards give five notices, because add_reward does nothing visible for the role.
    EXPECT_EQ(TakeNotices(), std::vector<std::string>(5, "dots")) << "the role is left to its record";

    reply.mutable_value3s()->RemoveLast();
    EXPECT_THROW(self::count_reward(reply), std::invalid_argument);
}

TEST_F(PlayerStore, ARoleBringsItsAvatarAndAPassiveThatGrowsWithIt) {
    const self::RolePtr role = Role(100, 1);
    self::add_role(role);
    // Same template under another guid: the second record is dropped without a notice, and the
    // first stays.
    self::add_role(Role(101, 1));
    EXPECT_THAT(self::roles, ElementsAre(role));
    EXPECT_THAT(TakeNotices(), ElementsAre("roles"));
    EXPECT_TRUE(self::has_avatar(11));
    // Colour 2 costs 100 in the level 2 row, and the buff of role 1 takes off 10 percent at level
    // 1.
    EXPECT_EQ(Config::get_t_role_level(2)->get_gold_cost(2), 90);

    // At level 2 the buff grows by its step of 5, to 10 + 5 = 15 percent, so the price must not
    // rest on an attribute read earlier.
    self::role_upgrage(role);
    EXPECT_EQ(Config::get_t_role_level(2)->get_gold_cost(2), 85);

    self::role_on(role);
    // Guid 101 was never accepted into the store, so the selected role does not change.
    self::role_on(Role(101, 1));
    EXPECT_EQ(player_->role_on(), 100u);
}

TEST_F(PlayerStore, WithBothCardsTheMonthGivesTheBonusAndTheYearTheColour) {
    ServerClock::set_server_time(1'000'000);
    player_->set_nian_time(9'000'000);
    // The year card alone reads row 2 of t_vip_attr, 30. Once the month card runs too, row 1 with
    // 20 replaces it; the two are not added.
    EXPECT_EQ(self::get_out_attr(kAttrChestGold), 30);
    player_->set_yue_time(9'000'000);
    EXPECT_EQ(self::get_out_attr(kAttrChestGold), 20);
    EXPECT_EQ(self::get_name_color(), 2);
    // A card is over at the very millisecond of its end time, not one later.
    ServerClock::set_server_time(9'000'000);
    EXPECT_EQ(self::get_out_attr(kAttrChestGold), 0);
    EXPECT_EQ(self::get_name_color(), 0);
}

TEST_F(PlayerStore, CountsTheRolesThatCanBeUnlockedOrLevelled) {
    // The comma runs check_role first and then reads the counter that it has just updated.
    const auto count = [] { return self::check_role(), self::is_role_show; };
    self::add_item(71, 9);
    EXPECT_EQ(count(), 0);
    self::add_item(71, 1);
    player_->set_level(3);
    // Role 1 has its 10 fragments and role 2 its account level 3. Role 3 is a creature and is not
    // counted.
    EXPECT_EQ(count(), 2);

    self::add_role(Role(100, 1));
    // Role 1 is now owned and needs 4 fragments and 90 gold for level 2, so 89 gold leaves only
    // role 2 in the count.
    player_->set_gold(89);
    EXPECT_EQ(count(), 1);
    player_->set_gold(90);
    EXPECT_EQ(count(), 2);
    // 3 of the 10 fragments remain, one fewer than the upgrade needs, although the gold still
    // suffices.
    self::delete_item_num(71, 7);
    EXPECT_EQ(count(), 1);
}

TEST_F(PlayerStore, CountsClaimableAchievementLevelsFromTheSecondOn) {
    player_->set_achieve_point(30);
    // The points needed add up to 0, 10, 20, 30 and 40, so 30 points reach level 4. A negative
    // index counts as nothing claimed and does not bring in level 1.
    player_->set_achieve_index(-4);
    self::check_achieve();
    EXPECT_EQ(self::is_achiv_show, 2) << "levels 2 and 4; level 3 has no reward";
    player_->set_achieve_index(1);
    self::check_achieve();
    EXPECT_EQ(self::is_achiv_show, 1);
}

TEST_F(PlayerStore, ProgressFillsTasksOfReachedLevelsAndClaimableDailies) {
    // Task 1 stops at its target of 3. Task 2 needs player level 2 and gets nothing.
    self::add_all_type_num(5, 4);
    EXPECT_EQ(self::get_task_num(1), 3);
    EXPECT_EQ(self::get_task_num(2), 0);
    // The 4 comes from the call above; with check set, this call leaves the stored count alone.
    self::add_daily_num(3, 5, /*check=*/true);
    EXPECT_EQ(self::get_daily_num(3), 4);

    player_->add_daily_reward(1);
    player_->set_daily_point(20);
    player_->add_daily_get_id(1);
    // The two are daily 2, which is full, and the 20-point reward. Daily 1 and the first reward
    // are already claimed, and the third reward needs 30 points.
    EXPECT_EQ(self::check_task_daily_num(), 2);
    self::day_refresh();
    EXPECT_EQ(self::check_task_daily_num(), 0);
}

TEST_F(PlayerStore, AnIdListedTwiceIsCountedAndRemovedByEachListsRule) {
    using Lists = std::pair<std::vector<int>, std::vector<int>>;
    // A record from the server may list an id twice: here 7, at places 0 and 2.
    const auto fill = [](auto* ids, auto* counts) {
        for (const int id : {7, 8, 7, 9}) ids->Add(id);
        for (const int count : {5, 1, 2, 1}) counts->Add(count);
    };
    const auto read = [](const auto& ids, const auto& counts) {
        return Lists({ids.begin(), ids.end()}, {counts.begin(), counts.end()});
    };
    fill(player_->mutable_item_id(), player_->mutable_item_num());
    fill(player_->mutable_achieve_id(), player_->mutable_achieve_num());
    fill(player_->mutable_daily_id(), player_->mutable_daily_num());
    fill(player_->mutable_task_id(), player_->mutable_task_num());

    self::add_item(7, 1);
    // Both entries of 7 grow by 1, from 5 to 6 and from 2 to 3.
    EXPECT_EQ(read(player_->item_id(), player_->item_num()), Lists({7, 8, 7, 9}, {6, 1, 3, 1}));
    self::delete_item_num(7, 3);
    // 3 is taken from both entries: 6 leaves 3, while the other drops to 0 and is removed with the
    // order kept.
    EXPECT_EQ(read(player_->item_id(), player_->item_num()), Lists({7, 8, 9}, {3, 1, 1}));

    self::del_achieve_num(7);
    // Only the first 7 goes and the last entry, 9, moves into its place, so the order changes and
    // the second 7 with its count of 2 stays. Ids and counts have to move together.
    EXPECT_EQ(read(player_->achieve_id(), player_->achieve_num()), Lists({9, 8, 7}, {1, 1, 2}));
    self::del_daily_num(7);
    EXPECT_EQ(read(player_->daily_id(), player_->daily_num()), Lists({9, 8, 7}, {1, 1, 2}));
    self::del_task_num(7);
    // For tasks both entries of 7 are removed, again by moving the last entry forward.
    EXPECT_EQ(read(player_->task_id(), player_->task_num()), Lists({9, 8}, {1, 1}));
}

TEST_F(PlayerStore, HistoryKeepsTheTenNewestInArrivalOrder) {
    uint64_t guid = 0;
    // Guids run from 1 to 12 in this order. Guid 11 with time 1 is older than the ten already held
    // and never gets in; guid 12 then pushes out guid 3, whose time is 2. Guids 1 and 2 share time
    // 5 and keep their arrival order.
    for (const int time : {5, 5, 2, 3, 4, 6, 7, 8, 9, 10, 1, 11}) {
        const auto record = std::make_shared<kez::battle_his_t>();
        record->set_guid(++guid);
        record->set_time(time);
        self::add_battle_result(record);
    }
    std::vector<uint64_t> guids;
    for (const auto& record : self::battle_results) guids.push_back(record->guid());
    EXPECT_THAT(guids, ElementsAre(12, 10, 9, 8, 7, 6, 1, 2, 5, 4));
}

TEST_F(PlayerStore, AFriendOutranksABlock) {
    for (const int list : {self::kBlackList, self::kFriendList, self::kFriendList, 1})
        self::add_social_guid(list, 7);
    EXPECT_EQ(self::social_type(7), self::kFriendList);
    // The friend was added twice, yet one removal is enough to uncover the block.
    self::del_social_guid(self::kFriendList, 7);
    EXPECT_EQ(self::social_type(7), self::kBlackList);
}

TEST_F(PlayerStore, ANewLaunchForgetsTheLastBattleLinksDropsThatSigningInAgainKeeps) {
    self::IsScope = true;
    self::brokenLineCount = 4;
    self::IsBrokenLine = true;
    self::IsRevisability = false;
    // Signing in again runs InitData, which must leave the flag of a dropped link as it is; only
    // the launch resets clear it.
    self::InitData();
    EXPECT_TRUE(self::IsBrokenLine);
    engine::LaunchResets::RunAll();
    EXPECT_FALSE(self::IsScope);
    EXPECT_EQ(self::brokenLineCount, 0);
    EXPECT_FALSE(self::IsBrokenLine);
    EXPECT_TRUE(self::IsRevisability);
}

TEST_F(PlayerStore, ResetsKeepWhatOutlivesThemAndNoPlayerIsHarmless) {
    self::add_role(Role(100, 1));
    self::token = "secret";
    self::IsBrokenLine = true;
    self::ClearData();
    EXPECT_THAT(self::roles, IsEmpty());
    EXPECT_EQ(self::player, player_);

    self::InitData();
    EXPECT_EQ(self::token, "");
    // Reads the flag and clears it in one go, so it does not leak into later tests.
    EXPECT_TRUE(std::exchange(self::IsBrokenLine, false));
    for (int type = kRewardResource; type <= kRewardFashion; ++type)
        self::add_reward({type, kResourceExp, 500});
    self::add_role(Role(100, 1));
    self::add_all_type_num(5, 1);
    self::check_role();
    self::check_achieve();
    self::week_refresh();
    // 500 experience would have lifted a player to level 3 and attribute 8 to 900, so zeros show
    // that the calls above left nothing behind.
    EXPECT_EQ(self::get_resource(kResourceExp) + self::get_out_attr(8) + self::check_task_daily_num(), 0);
}

TEST(TokenAmounts, ShowSevenDigitsAndReadBackThroughSinglePrecision) {
    // Amounts are divided by 10,000 and cut to seven significant digits: 1234.5678 becomes
    // 1234.568.
    for (const auto& [amount, text] : {std::pair<uint64_t, const char*>{0, "0"},
                                       {5, "0.0005"},
                                       {125000, "12.5"},
                                       {12345678, "1234.568"}}) {
        EXPECT_EQ(self::getNumRate(amount), text);
    }
    EXPECT_EQ(self::getNumRate(-5), "0");
    EXPECT_EQ(self::getNumRateRestore(1.2345f), 12345u);
    EXPECT_EQ(self::getNumRateRestore(-1), 0u);
    // The scaled value is far beyond 64 bits, and converting it unchecked would be undefined, so
    // it stops at the maximum.
    EXPECT_EQ(self::getNumRateRestore(1e30f), UINT64_MAX);

    for (const char* text : {"5", "-30", "1.5", "00", "+0.25"})
        EXPECT_TRUE(self::IsDecimalSign(text)) << text;
    // A decimal point needs digits on both sides, and neither an exponent nor a second point is
    // accepted.
    for (const char* text : {"", "0", "-3", "1.", ".5", "1.2.3", "1e5"})
        EXPECT_FALSE(self::IsDecimalSign(text)) << text;
}

}  // namespace
}  // namespace game
