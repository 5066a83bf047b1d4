/*
 * Checks what a landed hit does: the damage it works out, the states that cancel it, knock-back,
 * and a kill with its rewards, drops and revival. Hits land through Hit, which skips the flight,
 * and frames are played only where time matters. Attributes, hit points and draws are set before
 * the hit that depends on them.
 */
#include "tests/game/battle/field_test.h"

namespace test {
namespace {

/// A skill that deals 290 percent of the attack and nothing more.
constexpr int kFlurryEffect = 20010101;

// The foe has role 1002 and so a defence of 25, which turns a throw's 100 into 80, while me_ has
// none. They stand 90000 apart.
class Combat : public FieldTest {
protected:
    BattleAnimalPlayer& me_ = AddPlayer(kMe, -70000);
    BattleAnimalPlayer& foe_ = AddPlayer("2", 20000, 0, 1002);
};

// Each row is one hit with draws of 50. A chance must exceed the draw, so 51 succeeds and 50
// fails: the critical row gives 80 * 1.5 = 120, while the piercing row ignores the defence and
// gives 100 with no critical on top. The skill gives 290 * 0.8 = 232. Draws are counted too, since
// clients that draw a different number of times fall out of step.
TEST_F(Combat, DamageFollowsChargeAttributesAndDraws) {
    using Slots = std::map<int, int>;
    const struct {
        const char* name;
        int effect;
        int charged_frames;
        Slots mine, theirs;
        int damage, draws;
    } cases[] = {
        {"plain", kThrowEffectId, 0, {}, {}, 80, 4},
        {"nearly charged", kThrowEffectId, 39, {}, {}, 310, 4},
        {"charged", kThrowEffectId, 40, {}, {}, 480, 4},
        {"critical", kThrowEffectId, 0, {{slot::kCriticalChance, 51}}, {}, 120, 4},
        {"piercing", kThrowEffectId, 0, {{slot::kPierceChance, 51}, {slot::kCriticalChance, 50}}, {}, 100, 4},
        {"throw bonuses",
         kThrowEffectId,
         0,
         {{slot::kThrowDamage, 100}, {slot::kThrowDamagePercent, 22}, {slot::kDistanceDamage, 1}},
         {},
         200,
         4},
        {"never below 1", kThrowEffectId, 0, {}, {{slot::kDamageReduction, 300}}, 1, 4},
        {"dodged", kThrowEffectId, 0, {}, {{slot::kDodgeChance, 51}}, 0, 1},
        {"skills are neither dodged nor critical",
         kFlurryEffect,
         40,
         {{slot::kCriticalChance, 100}},
         {{slot::kDodgeChance, 100}},
         232,
         3},
        {"no skill counts as cooling",
         kFlurryEffect,
         0,
         {{slot::kSkillDamageDealt, 50}},
         {{slot::kReductionWhileCooling, 100}},
         116,
         3},
        {"invincible", kFlurryEffect, 0, {}, {{slot::kInvincible, 1}}, 0, 0},
    };
    for (const auto& hit : cases) {
        // Resets what the previous row added, or its bonuses would count in this one.
        me_.init_attr();
        foe_.init_attr();
        for (const auto& [index, value] : hit.mine) me_.add_attr_value(index, value, true);
        for (const auto& [index, value] : hit.theirs) foe_.add_attr_value(index, value, true);
        me_.player.re_pre_zhen1 = hit.charged_frames;
        foe_.set_hp(1000, false);
        RigDraws({});
        EXPECT_EQ(Hit(foe_, me_, hit.effect), hit.damage) << hit.name;
        EXPECT_EQ(BattleOperation::rand_index, hit.draws) << hit.name;
    }
}

TEST_F(Combat, ShieldsSnowmenAndRepeatsTakeNoDamage) {
    // The shield absorbs three hits and is then gone, so the fourth costs the full 80.
    foe_.add_buff(buff_ids::kShield);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Hit(foe_, me_), 0);
    EXPECT_THAT(foe_.player.buffs, IsEmpty());
    EXPECT_EQ(Hit(foe_, me_), 80);
    // Launch raises re_tid before use, so lowering it here makes the next hit carry the number of
    // the last one.
    --me_.player.re_tid;
    EXPECT_EQ(Hit(foe_, me_), 0) << "the same release again";

    Arena::MakeXueren(foe_, true, false);
    EXPECT_EQ(Hit(foe_, me_, 10010201), 0);
    EXPECT_EQ(foe_.player.jf_xx, foe_.player.x + 15000);
}

TEST_F(Combat, KnockBackPullsToTheCentreOrPushesToTheRim) {
    Hit(foe_, me_, 20070101);
    EXPECT_EQ(foe_.player.jf_xx, kMid);
    foe_.player.is_jf = false;
    Hit(foe_, me_, 40030101);
    EXPECT_EQ(foe_.player.jf_xx, kMid + 50000);
}

TEST_F(Combat, AKillRewardsDropsPenalisesAndIsUndoneAfterFiveSeconds) {
    me_.player.lsha = 8;
    foe_.player.exp = 60;
    foe_.player.lsha = 4;
    foe_.player.cost = 500;
    foe_.add_score(3000);
    foe_.add_buff(buff_ids::kBossCrown, 0, {}, 500);
    foe_.set_hp(77, false);
    RigDraws({});
    Hit(foe_, me_);

    EXPECT_EQ(foe_.player.hp, -2) << "through single precision";
    EXPECT_THAT(spy_.Of("kill"), ElementsAre("kill 2 by 1000001 9"));
    EXPECT_EQ(std::tuple(me_.player.sha, me_.player.max_lsha, me_.player.score, me_.player.exp),
              std::tuple(1, 9, 8000, 95));
    EXPECT_THAT(me_.player.buffs_time, ElementsAre(500));
    EXPECT_EQ(me_.achieveRecords.quietKills, 1);
    EXPECT_EQ(me_.achieveRecords.bufferKill[buff_ids::kBossCrown], 1);
    // Dying costs the foe a third of its experience and score, 60 to 40 and 3000 to 2000, and ends
    // its streak of 4.
    const battle_player& victim = foe_.player;
    EXPECT_EQ(std::tuple(victim.die, victim.lsha, victim.exp, victim.score, victim.score_level),
              std::tuple(1, 0, 40, 2000, 3));
    std::vector<int> sizes;
    for (const auto& [tid, holder] : Arena::items) sizes.push_back(holder->item.param);
    EXPECT_THAT(sizes, ElementsAre(2, 2, 2, 2, 0)) << "170 experience";

    // A hundred frames are five seconds. The foe is still dead after them and revives in the next.
    Play(100);
    EXPECT_TRUE(foe_.is_die);
    Play(1);
    EXPECT_FALSE(foe_.is_die);
    EXPECT_EQ(std::tuple(victim.hp, victim.cost, victim.birth_x, foe_.attr->atk()),
              std::tuple(1000, 0, victim.x, 100));
}

TEST_F(Combat, ALastStandWorksOncePerCooldown) {
    foe_.player.talent_point = 2;
    Arena::Talent1(foe_, 3);
    Arena::Talent1(foe_, 3);
    foe_.set_hp(10, false);
    Hit(foe_, me_);
    EXPECT_EQ(foe_.player.hp, 1);
    // Counted from frame 1, the buffs end at 33 and 1201. After 36 frames the first is over and
    // the second still runs, so the next hit kills.
    EXPECT_THAT(foe_.player.buffs_time, ElementsAre(33, 1201));
    Play(36);
    Hit(foe_, me_);
    EXPECT_TRUE(foe_.is_die);
}

TEST_F(Combat, ReflectionKillsTheAttackerFirstEvenAsASnowman) {
    foe_.add_attr_value(slot::kReflect, 100, true);
    foe_.player.level = 20;  // No level, and so no healing, comes with the kill.
    Arena::MakeXueren(me_, true, false);
    me_.set_hp(100, false);
    foe_.set_hp(100, false);
    Hit(foe_, me_, kFlurryEffect);
    EXPECT_THAT(spy_.Of("kill"), ElementsAre("kill 1000001 by 2 1", "kill 2 by 1000001 1"));
    EXPECT_EQ(me_.player.score, 0) << "the dead earn nothing";
    EXPECT_EQ(me_.achieveRecords.killDeath, 1);
    Play(101);
    EXPECT_THAT(spy_.Of("melt"), ElementsAre("melt 1000001"));
}

TEST_F(Combat, TheTutorialCountsHitsSparesItsDummiesAndRevivesNobody) {
    Arena::settings.is_newplayer_guide = true;
    foe_.mianyi = 1;
    foe_.set_hp(10, false);
    Hit(foe_, me_);
    EXPECT_EQ(foe_.player.hp, 500);
    // A hit without charge counts in the first place of attack_num, one charged for 21 frames in
    // the second.
    me_.player.re_pre_zhen1 = 21;
    Hit(foe_, me_);
    EXPECT_EQ(foe_.attack_state, 2);
    EXPECT_THAT(foe_.attack_num, ElementsAre(1, 1, 0));

    foe_.player.is_ai = 1;
    // With no defence, me_ would lose 100 to a throw. Doubled, that is 200, just what it has left.
    me_.set_hp(200, false);
    Hit(me_, foe_);
    Play(200);
    EXPECT_TRUE(me_.is_die) << "robots hit twice as hard";
    EXPECT_THAT(Arena::items, IsEmpty());
    Arena::Fuhuo(me_);
    EXPECT_EQ(me_.player.position(), (WorldPoint{395000, 395000}));
}

}  // namespace
}  // namespace test
