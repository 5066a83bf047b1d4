/*
 * Checks the rules that settle a battle: the change of cup, the experience and gold earned, and
 * the card that carries a player's role and bonuses. The rules for cups and cards read the static
 * Config tables, so those tests fill the rows they need before calling them.
 */
#include <gmock/gmock.h>

#include "game/data/rules/battle_rewards.h"
#include "game/data/rules/bonuses.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"

namespace game::rules {
namespace {

using testing::ElementsAre;

TEST(BattleRules, CupFollowsTheLimitsOfItsStep) {
    // Ranks up to sb gain a cup and ranks beyond jb lose one; a jb of 0 means no loss, even at
    // rank 20. Teams go by tsb and tjb, and also need tsbnum to gain: 100 is enough, 99 is not.
    // Cup 40 lies past the table and follows its last row, while -1 changes nothing.
    Config::t_cups[0] = {.id = 0, .sb = 3, .jb = 0, .tsb = 1, .tjb = 0};
    Config::t_cups[1] = {.id = 1, .sb = 2, .jb = 4, .tsb = 1, .tjb = 2, .tsbnum = 100};
    const struct {
        int cup;
        Placing placing;
        int change;
    } cases[] = {
        {0, {false, 3}, +1},    {0, {false, 20}, 0},     {0, {true, 5}, 0},       {1, {false, 2}, +1},
        {1, {false, 4}, 0},     {1, {false, 5}, -1},     {1, {true, 1, 100}, +1}, {1, {true, 1, 99}, 0},
        {1, {true, 2, 500}, 0}, {1, {true, 3, 500}, -1}, {40, {false, 5}, -1},    {-1, {false, 1}, 0},
    };
    for (const auto& [cup, placing, change] : cases) {
        EXPECT_EQ(CupChange(cup, placing), change) << "cup " << cup << ", rank " << placing.rank;
    }
}

// The base is 31 less the rank. Rank 1 with 5 extra gold doubles to 60 experience and (30 + 5) * 2
// = 70 gold. With 90 of 100 gold already earned only 10 is paid, and past the cap 0, not a
// negative sum. Offline, level 3 gets no experience and its gold once.
TEST(BattleRules, RewardsAreDoubledUntilThreeWinsAndGoldIsCapped) {
    const struct {
        const char* name;
        RewardBasis basis;
        int exp;
        int gold;
    } cases[] = {
        {"doubled",
         {.personal_rank = 1, .online = true, .level = 9, .box_zd_num = 2, .extra_gold = 5, .gold_cap = 999},
         60,
         70},
        {"three wins",
         {.personal_rank = 7, .online = true, .box_zd_num = 3, .extra_gold = 5, .gold_cap = 999},
         24,
         29},
        {"capped", {.personal_rank = 1, .online = true, .gold_cap = 100, .battle_gold = 90}, 60, 10},
        {"beyond the cap", {.personal_rank = 1, .online = true, .gold_cap = 100, .battle_gold = 130}, 60, 0},
        {"offline beginner", {.personal_rank = 2, .level = 2, .gold_cap = 999}, 58, 58},
        {"offline veteran", {.personal_rank = 2, .level = 3, .gold_cap = 999}, 0, 29},
    };
    for (const auto& [name, basis, exp, gold] : cases) {
        const BattleReward reward = ComputeBattleReward(basis);
        EXPECT_EQ(reward.exp, exp) << name;
        EXPECT_EQ(reward.gold, gold) << name;
    }
}

TEST(BattleRules, CardCarriesTheDeployedRoleAndTheBattleBonusesOfEverythingOwned) {
    Config::t_roles[1].gskills = {10, 11};
    Config::t_roles[2].gskills = {12};
    Config::t_role_buffs[10] = {{.type = 1, .param1 = 4, .param3 = 100, .param4 = 10}};
    Config::t_role_buffs[11] = {{.type = kBonusOutOfBattle, .param1 = 7, .param3 = 1}};
    Config::t_role_buffs[12] = {{.type = 2, .param1 = 5, .param3 = 7, .param4 = 1}};
    Config::t_toukuangs[3].gskills = {{kBonusOutOfBattle, 8, 0, 1}, {1, 6, 0, 50}};
    Roles roles;
    for (const int id : {1, 2}) {
        const auto& role = roles.emplace_back(std::make_shared<kez::role_t>());
        // Differs from the template id, so that a card looking up role_on by the wrong one would
        // not find its role.
        role->set_guid(100 + id);
        role->set_template_id(id);
        role->set_level(2 + id);
    }
    kez::player_t player;
    player.set_role_on(102);
    player.add_toukuang(3);

    const auto card = BattleCard(player, roles, 0);
    EXPECT_EQ(card.role_id(), 2);
    EXPECT_EQ(card.role_level(), 4);
    // Role 1 is not deployed, yet its bonus counts. Values grow with each level after the first:
    // 100 + 10 * 2 = 120 at level 3, and 7 + 1 * 3 = 10 at level 4. The bonuses marked
    // kBonusOutOfBattle, with 7 and 8, are left out.
    EXPECT_THAT(card.attr_param1(), ElementsAre(4, 5, 6));
    EXPECT_THAT(card.attr_param3(), ElementsAre(120, 10, 50));
}

}  // namespace
}  // namespace game::rules
