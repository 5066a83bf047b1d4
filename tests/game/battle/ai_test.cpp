/*
 * Robots, penguins and the boss are driven on a test field and judged by the state they end up in.
 * Robot decisions are made repeatable by rigging the random draws: Think resets the robot, sets
 * the draws and runs one decision. The other tests mostly let Play advance the world by a number
 * of frames and compare fields just before and just after a change is due. The exact frame counts
 * and distances are therefore the point of the tests.
 */
#include "game/battle/battle_start.h"
#include "game/units/battle_player_ai.h"
#include "tests/game/battle/field_test.h"

namespace test {
namespace {

class Robots : public FieldTest {
protected:
    // robot_ is declared further down but has a default initialiser, so the unit already exists
    // when this body runs.
    Robots() {
        robot_.player.is_ai = 3;
        Arena::InitAIBaseInfo(robot_.player);
    }

    /// One decision of an idle robot, with these draws.
    void Think(const std::vector<int>& draws) {
        // The leftovers of an earlier decision are wiped first; with attackZhen at 0 the call
        // below decides at once instead of waiting out its cycle.
        robot_.player.EnterAiState(0);
        robot_.player.attackZhen = robot_.player.re_state = 0;
        robot_.player.save_re_id.clear();
        robot_.player.save_re_zhen.clear();
        RigDraws(draws);
        BattlePlayerAI::NewRobotAI(robot_);
    }

    BattleAnimalPlayer& robot_ = AddPlayer("1");
};

TEST_F(Robots, ChaseTheWeakestHumanButThrowAtTheFirstOfTheKindTheyDraw) {
    // Has the least health, 10 against 500, but does not count as a human, so it is not the one
    // chased.
    AddPlayer("2", 0, 20000).set_hp(10, false);
    AddPlayer("1000001", 20000);
    BattleAnimalPlayer& weak = AddPlayer("1000002", -15001);
    weak.set_hp(500, false);

    Think({50, 0});
    // The throw goes to heading 0, at the first human, while the robot walks towards 180, where
    // the weak one stands.
    EXPECT_EQ(std::pair(robot_.player.re_r, robot_.player.r), std::pair(0, 180));
    EXPECT_EQ(BattleOperation::rand_index, 4);
    // One unit nearer than before, 15000 instead of 15001, is enough to turn the chase into a
    // retreat. The draw of 99 also moves the throw to player 2, at heading 90.
    Place(weak, {kMid - 15000, kMid});
    Think({50, 99});
    EXPECT_EQ(std::pair(robot_.player.re_r, robot_.player.r), std::pair(90, 0)) << "too close: it backs away";
}

TEST_F(Robots, ChargeStandOrPatrolByOneDrawAndDecideEveryNinthFrame) {
    Think({10});
    EXPECT_EQ(std::pair(robot_.player.re_pre, robot_.player.ai_state), std::pair(1, 4));
    Think({0});
    EXPECT_EQ(std::tuple(robot_.player.re_pre, robot_.player.ai_state, robot_.player.totalZhen),
              std::tuple(0, 6, 20));

    std::vector<int> cadence;
    for (int i = 0; i < 9; ++i) {
        BattlePlayerAI::NewRobotAI(robot_);
        cadence.push_back(robot_.player.attackZhen);
    }
    // Think leaves the counter at 1, so nine more calls read 2 to 8, then 0, then 1 again.
    EXPECT_THAT(cadence, ElementsAre(2, 3, 4, 5, 6, 7, 8, 0, 1));
    robot_.set_hp(0, false);
    Think({});
    // An index of 0 shows that a robot without health uses up no draw.
    EXPECT_EQ(std::pair(robot_.player.ai_state, BattleOperation::rand_index), std::pair(1, 0));
}

TEST_F(Robots, HealAndShelterAsSnowmen) {
    robot_.set_hp(300, false);
    Think({99, 0, 20});
    EXPECT_EQ(std::pair(robot_.player.ai_state, robot_.player.totalZhen), std::pair(2, 60));
    // The snowman lasts through frame 80 and is gone on frame 81.
    Play(80);
    EXPECT_TRUE(robot_.player.is_xueren);
    Play(1);
    EXPECT_FALSE(robot_.player.is_xueren);

    // One unit outside the distance of 30000, at which the robot starts to shelter; the next
    // launch lands exactly on it.
    Launch(AddPlayer("2", 300000), 20090101, {kMid + 30001, kMid});
    Think({99, 0});
    EXPECT_FALSE(robot_.player.is_xueren);
    Launch(*Arena::FindUnit("2"), 20090101, {kMid + 30000, kMid});
    Think({99, 0, 0});
    EXPECT_EQ(std::pair(robot_.player.ai_state, robot_.player.totalZhen), std::pair(3, 60));
}

TEST_F(Robots, EscapeSouthWestFromAFewEffectsUnlessCornered) {
    const std::vector<int> tids = {Launch(robot_, kThrowEffectId).effect.tid};
    RigDraws({});
    EXPECT_EQ(BattlePlayerAI::AvoidSkillPoint(robot_, tids), (WorldPoint{200000, 200000}));
    // From the corner there is no room to the south-west, so the point lies inwards instead.
    Place(robot_, {0, 0});
    EXPECT_EQ(BattlePlayerAI::AvoidSkillPoint(robot_, tids), (WorldPoint{400000, 400000}));
    EXPECT_FALSE(BattlePlayerAI::AvoidSkillPoint(robot_, {}));
}

TEST_F(Robots, FillTheSeatsByModeAndObeyTheTutorial) {
    // Collects one int field of all players in seating order; the pointer to member picks the
    // field.
    const auto seats = [](int battle_player::*field) {
        std::vector<int> values;
        for (const auto& unit : Arena::players_list) values.push_back(unit->player.*field);
        return values;
    };
    ASSERT_TRUE(StartOfflineWorld(5, 5));
    // The mode and team sizes have to be set before the first frame, which fills the seats: 2
    // teams of 3 make six.
    Arena::battle_type = battle_kind::kTeam;
    Arena::team_num = 2;
    Arena::member_num = 3;
    Play(1);
    EXPECT_THAT(seats(&battle_player::camp), ElementsAre(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(Arena::penguin_list.size(), 12);
    EXPECT_EQ(Arena::item_num[item_kind::kSnow], 32) << "the first frame tops up twice";

    Arena::settings.is_online = false;
    Arena::settings.is_newplayer_guide = true;
    ASSERT_TRUE(StartOfflineWorld(5, 5));
    Play(1);
    EXPECT_THAT(seats(&battle_player::is_ai), ElementsAre(1, 1, 2, 2, 2, 3));
    EXPECT_THAT(seats(&battle_player::x),
                ElementsAre(320000, 18000000, 18000000, 18000000, 18000000, 18000000));
    EXPECT_FALSE(Arena::Boss);
    BattlePlayerAI::set_ai_attribute(Arena::FindPlayer("1"), 1, 0);
    // Five seats wait at x 18000000 until InitOtherAIPos brings them below kMapSize, while player
    // 1 keeps its own starting place.
    Play(5);
    Arena::InitOtherAIPos();
    EXPECT_EQ(Arena::FindPlayer("1")->ori_x, 320000);
    EXPECT_THAT(seats(&battle_player::x), testing::Each(testing::Lt(kMapSize)));
}

using Creatures = FieldTest;

TEST_F(Creatures, AChickFleesForSixtyFramesAndSettlesThere) {
    BattleAnimalMonster& chick = AddPenguin(1001);
    Hit(chick, AddPlayer("2", -10000));
    // The chick still flees after 61 frames. On the next one it forgets its attacker and takes the
    // place it has reached as its new home.
    Play(61);
    EXPECT_EQ(chick.player.ai_state, 1);
    Play(1);
    EXPECT_GT(chick.player.x, kMid + 20000);
    EXPECT_EQ(std::tuple(chick.player.attack_guid, chick.player.birth_x), std::tuple("", chick.player.x));
}

TEST_F(Creatures, APenguinPecksItsAttackerAndBystandersWhileInItsTerritory) {
    BattleAnimalMonster& penguin = AddPenguin(1002);
    BattleAnimalPlayer& attacker = AddPlayer("2", 25000);
    const BattleAnimalPlayer& bystander = AddPlayer("3", 25000, -19000);
    Hit(penguin, attacker);
    Play(30);
    EXPECT_EQ(std::pair(attacker.player.hp, bystander.player.hp), std::pair(940, 940));
    Place(attacker, {100000, 100000});
    Play(10);
    EXPECT_EQ(penguin.player.attack_guid, "");
}

TEST_F(Creatures, AnEmperorHuntsTheNearestVisiblePlayerUnprovoked) {
    const BattleAnimalMonster& emperor = AddPenguin(1003);
    // The nearest player carries a buff that hides it, so the emperor turns to player 4, at 35000
    // rather than 45000.
    AddPlayer("2", 10000).add_buff(2005);
    AddPlayer("3", 0, 45000);
    AddPlayer("4", 0, -35000);
    Play(5);
    EXPECT_EQ(std::pair(emperor.player.attack_guid, emperor.player.r), std::pair(std::string("4"), 270));
}

TEST_F(Creatures, TheBossComesAndGoesOnTimeWithOneWarningEach) {
    Arena::addbossUnit();
    // The boss appears on frame 2400 and leaves 1800 frames later, on 4200. The warnings carry
    // 2200 and 4000, 200 frames ahead of each.
    Play(2399);
    EXPECT_FALSE(Arena::BossIsActive());
    Play(1);
    EXPECT_EQ(std::pair(Arena::Boss->player.hp, Arena::Boss->player.x), std::pair(4500, kMid));
    Play(1799);
    EXPECT_TRUE(Arena::BossIsActive());
    Play(1);
    EXPECT_FALSE(Arena::BossIsActive());
    EXPECT_THAT(spy_.Of("warning"),
                ElementsAre("warning BattlePanel_029 10 2200", "warning BattlePanel_030 10 4000"));
}

TEST_F(Creatures, OnlyAThrowWakesTheBossWhichThenRunsItsCycle) {
    Arena::addbossUnit();
    // Brings the boss in at once, without the wait of 2400 frames.
    Arena::Fuhuo(*Arena::Boss);
    const battle_boss& boss = Arena::Boss->player;
    BattleAnimalPlayer& player = AddPlayer("2", 50000);
    player.add_attr_value(slot::kInvincible, 1, true);
    EXPECT_EQ(Hit(*Arena::Boss, player, 20010101), 0);
    Play(10);
    EXPECT_EQ(boss.ai_state, boss_state::kAsleep);
    EXPECT_EQ(Hit(*Arena::Boss, player), 83);
    EXPECT_EQ(player.player.cost, 20);

    std::map<int, int> attacks;
    for (int frame = 0; frame < 270; ++frame) {
        const int releases = boss.re_tid;
        Play(1);
        // A changed re_tid marks a release, and the hundreds digit of re_id tells its kind: an id
        // ending in 201 gives 2.
        if (boss.re_tid != releases) attacks[frame] = boss.re_id / 100 % 10;
    }
    // Releases of kind 1 are followed by the next after 27 frames, kind 2 (at 82) after 41 and
    // kind 3 (at 204) after 61; then the cycle starts over.
    EXPECT_EQ(attacks,
              (std::map<int, int>{
                  {1, 1}, {28, 1}, {55, 1}, {82, 2}, {123, 1}, {150, 1}, {177, 1}, {204, 3}, {265, 1}}));
    Place(player, {100000, 100000});
    Play(62);
    EXPECT_EQ(boss.ai_state, boss_state::kAsleep);
}

}  // namespace
}  // namespace test
