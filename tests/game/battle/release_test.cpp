/*
 * Releases skills for one player and checks when a release may begin, what it costs and how long
 * it holds the player. A release is asked for through Arena::Release1, then frames are played so
 * that its wind-up, effect and recovery can follow. The results are read from the player, from
 * Arena::effects and from the lines that the spy recorded.
 */
#include "tests/game/battle/field_test.h"

namespace test {
namespace {

class Release : public FieldTest {
protected:
    /// Whether a release began.
    bool Use(int skill_id, int distance = 0) {
        // A release that begins gives the player a new re_tid, so comparing it before and after
        // tells a start from a refusal.
        const int before = bp_.player.re_tid;
        Arena::Release1(bp_, skill_id, kMid + distance, kMid, 0);
        return bp_.player.re_tid != before;
    }

    BattleAnimalPlayer& bp_ = AddPlayer(kMe);
};

TEST_F(Release, AThrowWindsUpThenCoolsForMoreThanItsCooldown) {
    ASSERT_TRUE(Use(skill_ids::kThrow));
    Play(2);
    EXPECT_THAT(Arena::effects, IsEmpty());
    Play(1);
    ASSERT_EQ(Arena::effects.size(), 1);
    const EffectState& ball = Arena::effects_list[0]->effect;
    EXPECT_EQ((WorldPoint{ball.x, ball.y}), (WorldPoint{kMid + 12500, kMid - 2500}));
    EXPECT_EQ(ball.len, 57500);

    // Ten frames after the start a second throw is still refused; after the eleventh it begins.
    Play(7);
    EXPECT_FALSE(Use(skill_ids::kThrow));
    Play(1);
    bp_.add_attr_value(slot::kTripleThrowChance, 100, true);
    ASSERT_TRUE(Use(skill_ids::kThrow));
    Play(3);
    // The first throw gives the single ball at 0. The second, with the chance at 100, gives three,
    // at 340, 0 and 20.
    EXPECT_THAT(spy_.Of("effect"), ElementsAre("effect snowball 0", "effect snowball 340",
                                               "effect snowball 0", "effect snowball 20"));
    EXPECT_THAT(spy_.Of("action"), ElementsAre("action 1 attack01a", "action 1 attack01"));
}

TEST_F(Release, AFullChargeThrowsTheSecondRow) {
    Arena::PreRelease1(bp_, 1);
    Play(40);
    Use(skill_ids::kThrow);
    Play(3);
    ASSERT_EQ(Arena::effects.size(), 1);
    EXPECT_EQ(Arena::effects_list[0]->effect.id, 10010201);
    EXPECT_EQ(Arena::effects_list[0]->effect.pre_zhen, 40);
}

TEST_F(Release, APickedUpSkillTakesEveryFullCellAsItsLevel) {
    constexpr int kComet = 200901;
    bp_.player.skill_id = kComet;
    bp_.player.cost = 299;
    EXPECT_FALSE(Use(kComet));
    bp_.player.cost = 650;
    // Refusals cost nothing: after a target one unit too far and an unknown skill the energy is
    // still 650. The release then takes two full cells of 300, which leaves 50 and makes the level
    // 2.
    EXPECT_FALSE(Use(kComet, 105001));
    EXPECT_FALSE(Use(424242));
    bp_.add_buff(2005);
    EXPECT_TRUE(Use(kComet, 105000));
    EXPECT_EQ(bp_.player.re_level, 2);
    EXPECT_EQ(bp_.player.cost, 50);
    EXPECT_EQ(bp_.player.skill_id, 0);
    EXPECT_FALSE(bp_.attr->is_yinshen());
    EXPECT_TRUE(bp_.is_skillcd(kComet));
    EXPECT_FALSE(Use(skill_ids::kThrow)) << "one release at a time";

    bp_.add_buff(2004);
    Play(10);
    EXPECT_THAT(Arena::effects, IsEmpty()) << "a stun cuts the wind-up short";
}

TEST_F(Release, ADashLocksWalkingUntilItsRecoveryEnds) {
    bp_.player.cost = 300;
    Arena::Move1(bp_, 90);
    ASSERT_TRUE(Use(600101));
    Play(9);
    // The walk towards 90 is still wanted, but for nine frames y stays put while the dash carries
    // x by 30000. On the tenth the walk resumes with a step of 2000.
    EXPECT_EQ(bp_.player.position(), (WorldPoint{kMid + 30000, kMid}));
    Play(1);
    EXPECT_EQ(bp_.player.position(), (WorldPoint{kMid + 30000, kMid + 2000}));
}

TEST_F(Release, ASnowmanStaysASecondAtLeastAndTenAtMost) {
    bp_.player.cost = 900;
    Arena::Move1(bp_, 0);
    Use(skill_ids::kSnowman);
    Play(19);
    Use(skill_ids::kSnowman);
    // The first use took 300 of the 900 and the one after 19 frames took 300 more without ending
    // the snowman. One frame later the same request ends it for nothing.
    EXPECT_FALSE(Use(skill_ids::kThrow));
    EXPECT_TRUE(bp_.player.is_xueren);
    EXPECT_EQ(bp_.player.x, kMid);
    EXPECT_EQ(bp_.player.cost, 300) << "asking too early costs again";
    Play(1);
    Use(skill_ids::kSnowman);
    EXPECT_FALSE(bp_.player.is_xueren);
    EXPECT_EQ(bp_.player.cost, 300);
    EXPECT_THAT(bp_.player.buffs, IsEmpty());

    Arena::Stop1(bp_, 0);
    Play(301);
    Use(skill_ids::kSnowman);
    Play(200);
    EXPECT_TRUE(bp_.player.is_xueren);
    Play(1);
    EXPECT_FALSE(bp_.player.is_xueren);
}

TEST_F(Release, AnimationsAreAskedForOnlyWhenTheyChange) {
    for (const char* name : {"run", "run", "run02", "run02", "run"}) Arena::action(bp_, name);
    bp_.add_buff(2007);
    // The name is the same as last time, yet it is asked for again because the buff has changed
    // the speed.
    Arena::action(bp_, "run");
    EXPECT_THAT(spy_.Of("action"),
                ElementsAre("action 0 run", "action 0 run02", "action 0 run", "action 0 run"));
    EXPECT_FLOAT_EQ(bp_.action_speed, 2.56f);
}

}  // namespace
}  // namespace test
