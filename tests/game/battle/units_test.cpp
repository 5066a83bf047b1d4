/*
 * Checks the numbers of single units: attributes, body radius, skill rows, buffs, levels,
 * pick-ups, charging and movement. Apart from the radius test, each test adds one player, sets its
 * values or gives it orders through Arena, and reads the outcome from its record. Where time
 * matters, Play runs an exact number of frames, so the results depend on the frame at which a rule
 * takes effect.
 */
#include "game/data/tables/config.h"
#include "game/units/body_radius.h"
#include "tests/game/battle/field_test.h"

namespace test {
namespace {

using Units = FieldTest;

TEST_F(Units, APlayersValuesGrowWithLevelsBonusesKillsAndWounds) {
    BattleAnimalPlayer& girl = AddPlayer("2", 0, 0, 1002);
    girl.player.role_level = 3;
    girl.player.level = 11;
    girl.player.exp = 5000;
    for (const auto& [index, value] : std::map<int, int>{{slot::kMaxHpBySex, 999},
                                                         {slot::kMaxHpBySex + 1, 24},
                                                         {slot::kMaxHpPerExp, 20},
                                                         {slot::kFirstPerKill + 1, 25},
                                                         {slot::kAttackPerWound, 2},
                                                         {slot::kAttackPercentPerWound, 10},
                                                         {slot::kRangePercent, 200},
                                                         {slot::kSpeedPercent, -95}}) {
        girl.add_attr_value(index, value, true);
    }
    girl.jisha_value();
    girl.jisha_value();
    EXPECT_EQ(girl.attr->init_max_hp(), 1166);
    EXPECT_EQ(girl.attr->max_hp(), 1800);
    // Leaving 1080 of 1800 means that 40 percent is missing. This has to come before the attack
    // check, as the two PerWound slots count what is missing.
    girl.set_hp(1080, false);
    EXPECT_EQ(girl.attr->atk(), 144);
    EXPECT_EQ(girl.attr->def(), 29);
    EXPECT_EQ(girl.attr->defper(), 22.4);
    EXPECT_EQ(girl.attr->range(), 150000);
    EXPECT_EQ(girl.attr->speed(), 10000);
    girl.player.re_pre_zhen = 1;
    EXPECT_EQ(girl.attr->speed(), 9000);
}

TEST_F(Units, ABodyTakesTheRadiusOfItsScriptOrTheDefaultWithTheFaultLogged) {
    const auto radius_of = [&](const char* script) {
        assets_.Write("unit/body/body.xml", script);
        return BodyRadius("body");
    };
    const LogCapture log;
    EXPECT_EQ(radius_of(R"(<unit round=" 7000 "/>)"), 7000);
    EXPECT_EQ(radius_of("<unit/>"), kDefaultBodyRadius);
    EXPECT_EQ(log.text(), "");

    // These are trailing letters, hex, no digits, a number beyond a 32-bit int, an unclosed
    // element and a wrong root. Each falls back to the default and is logged, whereas a missing
    // round, as above, is quiet.
    for (const char* script : {R"(<unit round="12abc"/>)", R"(<unit round="0x10"/>)", R"(<unit round=""/>)",
                               R"(<unit round="99999999999"/>)", R"(<unit round="7000"><actions name="run">)",
                               R"(<model round="7000"/>)"}) {
        const LogCapture fault;
        EXPECT_EQ(radius_of(script), kDefaultBodyRadius) << script;
        EXPECT_THAT(fault.text(), HasSubstr("the action script unit/body/body")) << script;
    }
}

TEST_F(Units, SkillRowsScaleWithChargeAndAttributes) {
    BattleAnimalPlayer& bp = AddPlayer("2");
    // Charge stays 0 up to frame 10 and is full at 40: frame 20 gives 10 * 100 / 30 = 33, and 99
    // stays at 100.
    for (const auto& [frames, charge] : std::map<int, int>{{0, 0}, {10, 0}, {20, 33}, {40, 100}, {99, 100}}) {
        EXPECT_EQ(BattleOperation::calc_pre(bp, frames), charge);
    }
    const t_skill& toss = *Config::get_t_skill(skill_ids::kThrow, 1);
    bp.player.re_pre_zhen = 40;
    EXPECT_EQ(toss.get_range(bp), 90000);
    EXPECT_EQ(toss.get_range_param(bp), 8000);
    bp.add_attr_value(slot::kThrowRate, 25, true);
    EXPECT_EQ(toss.get_cd(bp), 400);
    bp.player.is_ai = 3;
    EXPECT_EQ(toss.get_cd(bp), 600);

    const t_skill& comet = *Config::get_t_skill(200901, 1);
    bp.set_skill_attr_value(200901, skill_attr::kRange, 99);
    bp.set_skill_attr_value(200901, skill_attr::kSize, 150);
    bp.set_skill_attr_value(200901, skill_attr::kCooldownCut, 10);
    // The two cuts add up before they apply: 30 percent off 3000 is the 2100 expected below, where
    // one after the other would give 2160.
    bp.add_attr_value(slot::kSkillCooldownCut, 20, true);
    EXPECT_EQ(comet.get_range(bp), 100000);
    EXPECT_EQ(comet.get_range_param(bp), 50000);
    EXPECT_EQ(comet.get_cd(bp), 2100);
    Arena::settings.is_newplayer_guide = true;
    EXPECT_EQ(comet.get_cd(bp), 800);
}

TEST_F(Units, BuffsRefreshShareLooksAndEndOnEveryFourthFrame) {
    BattleAnimalPlayer& bp = AddPlayer("2");
    // 3000 ms raised by 50 percent is 4500 ms, or 90 frames of 50 ms, and the end is noted one
    // frame later, at 91.
    bp.add_buff(5001, 50, 3000);
    EXPECT_THAT(bp.player.buffs_time, ElementsAre(91));
    // A second dose replaces the end time instead of adding an entry, even when the new one is
    // earlier: 91 becomes 21. An end time of 0, as for the shield, means no end, so that buff
    // outlasts the frames below.
    bp.add_buff(5001);
    bp.add_buff(buff_ids::kCocoa);
    bp.add_buff(buff_ids::kShield);
    EXPECT_THAT(bp.player.buffs_time, ElementsAre(21, 101, 0));
    EXPECT_EQ(bp.attr->max_hp(), 1500);
    EXPECT_EQ(bp.buff_effect.at(1).num, 2);
    EXPECT_EQ(bp.player.lattr_value[kill_stack::kShieldCharges], 3);

    Play(23);
    EXPECT_EQ(bp.player.hp, 1120) << "one second's regeneration";
    // The end at 21 is acted on at the next fourth frame, 24. The maximum then drops and pulls hp
    // from 1120 down to 1000.
    Play(1);
    EXPECT_THAT(bp.player.buffs, ElementsAre(buff_ids::kCocoa, buff_ids::kShield));
    EXPECT_EQ(bp.player.hp, 1000);
    EXPECT_EQ(bp.buff_effect.at(1).num, 1);

    // A restored record may list a buff twice: an early end takes the later entry.
    bp.player.buffs = {buff_ids::kCocoa, buff_ids::kShield, buff_ids::kCocoa};
    bp.player.buffs_time = {21, 0, 77};
    bp.remove_buff(buff_ids::kCocoa);
    EXPECT_THAT(bp.player.buffs, ElementsAre(buff_ids::kCocoa, buff_ids::kShield));
    EXPECT_THAT(bp.player.buffs_time, ElementsAre(21, 0));
}

TEST_F(Units, ConfusionTurnsAWalkerRoundAndMirrorsItsOrders) {
    BattleAnimalPlayer& bp = AddPlayer("2");
    Arena::Move1(bp, 10);
    bp.add_buff(2003);
    EXPECT_EQ(bp.player.r, 190);
    // While confused, the order of 90 is kept as 270, so the turn at the buff's end gives 450,
    // that is 90. The release aimed 1000 ahead is likewise mirrored to 1000 behind.
    Arena::Move1(bp, 90);
    Arena::Release1(bp, skill_ids::kThrow, kMid + 1000, kMid, 0);
    EXPECT_EQ(bp.player.re_x, kMid - 1000);
    EXPECT_EQ(bp.player.re_r, 180);
    bp.remove_buff(2003);
    EXPECT_EQ(bp.player.r, 90);
}

TEST_F(Units, LevelsNeedMoreThanTheirThresholdAndHeal) {
    BattleAnimalPlayer& bp = AddPlayer(kMe);
    bp.set_hp(100, false);
    bp.add_exp(90, false);
    EXPECT_EQ(bp.player.level, 1);
    // With 90 + 121 experience two thresholds are passed in one call. Each level gives a point and
    // heals: 100 + 212 + 214 = 526.
    bp.add_exp(121, false);
    EXPECT_EQ(bp.player.level, 3);
    EXPECT_EQ(bp.player.talent_point, 2);
    EXPECT_EQ(bp.player.hp, 100 + (10 + 202) + (10 + 204));

    for (int i = 0; i < 3; ++i) Arena::Talent1(bp, 2);
    EXPECT_THAT(bp.player.talent_level, ElementsAre(2));
    EXPECT_EQ(bp.player.hp, 526 + 122 + 244) << "each level heals by the talent's whole bonus";
    bp.player.talent_point = 5;
    // Only the first try costs a point: it takes the talent to its last level, so the second is
    // refused, and 999 buys nothing.
    for (const int talent : {2, 2, 999}) Arena::Talent1(bp, talent);
    EXPECT_EQ(bp.player.talent_point, 4);
}

TEST_F(Units, SnowCountsDoubleInOvertimeExceptForEnergy) {
    BattleAnimalPlayer& bp = AddPlayer("2");
    const battle_item snow{{.id = item_ids::kSnow, .param = 5}};
    // Frame 9600 is the last at the normal rate: experience gains 100 there and 200 at 9601, while
    // energy gains 100 both times.
    Arena::zhen = 9600;
    bp.get_item(snow);
    Arena::zhen = 9601;
    bp.get_item(snow);
    EXPECT_EQ(bp.player.exp, 300);
    EXPECT_EQ(bp.player.score, 300);
    EXPECT_EQ(bp.player.cost, 200);
    EXPECT_THAT(bp.player.buffs, ElementsAre(1103));
    bp.add_power(750);
    EXPECT_EQ(bp.player.cost, 900);
}

TEST_F(Units, TheChargeEffectAppearsLateAndCompletes) {
    BattleAnimalPlayer& bp = AddPlayer("2");
    bp.add_attr_value(slot::kChargeSpeed, 50, true);
    Arena::PreRelease1(bp, 1);
    Play(40);
    // Full charge takes 40 frames, and half as fast again that is 40 / 1.5 = 26.7, so it completes
    // on frame 27.
    EXPECT_THAT(spy_.Of("charge"),
                ElementsAre("charge Unit_chargeAttack 11", "charge Unit_chargeAttack_complete 27"));
    bp.add_buff(2004);
    Play(1);
    EXPECT_EQ(bp.player.re_pre_zhen, 0);
    EXPECT_FALSE(bp.pre_eff_state);
}

TEST_F(Units, AWalkerSlidesAlongAWallAndAJumperLandsBeforeIt) {
    BattleAnimalPlayer& bp = AddPlayer("2");
    Place(bp, {199500, 530000});
    Arena::Move1(bp, 0);
    // Blocked along x, the walker spends its 2000 a frame along the wall, so two frames move it
    // 4000 in y. r_py holds the direction really taken.
    Play(2);
    EXPECT_EQ(bp.player.position(), (WorldPoint{199500, 534000}));
    EXPECT_EQ(bp.player.r_py, 90);

    Arena::Stop1(bp, 0);
    Place(bp, {180000, 530000});
    bp.set_jf(0, 40000, 100000);
    // This second push is ignored while the first one runs. At 100000 a second, or 5000 a frame,
    // the jump of 40000 would take eight frames, but the wall ends it after four, at 180000 +
    // 20000.
    bp.set_jf(90, 40000, 100000);
    Play(3);
    EXPECT_FALSE(bp.can_do());
    Play(1);
    EXPECT_TRUE(bp.can_do());
    EXPECT_EQ(bp.player.position(), (WorldPoint{200000, 530000}));
}

}  // namespace
}  // namespace test
