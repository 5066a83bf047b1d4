/*
 * Follows effects from launch to end: what stops a flight, which units are reached and when, what
 * is spawned, and how one effect stops another. Typically a test launches from the middle, plays
 * an exact number of frames, then compares the live rows, hit points or the spy's lines. The
 * counts matter, as the world starts at frame 1 and a flight ends only in even frames.
 */
#include "game/data/tables/config.h"
#include "tests/game/battle/field_test.h"

namespace test {
namespace {

class Effects : public FieldTest {
protected:
    static std::vector<int> LiveRows() {
        std::vector<int> ids;
        for (const battle_effect* be : Arena::effects_list) ids.push_back(be->effect.id);
        return ids;
    }

    // Stands west of the middle, behind the effects that Launch sends east from there.
    BattleAnimalPlayer& me_ = AddPlayer(kMe, -10000);
};

TEST_F(Effects, AThrowEndsAtAUnitAWallOrItsLengthInItsFashion) {
    me_.pskill_fashion = Config::get_t_fashion(101);
    Launch(me_, kThrowEffectId);
    Play(11);
    EXPECT_EQ(Arena::effects_list.at(0)->effect.x, kMid + 77000) << "only even frames end a flight";
    Play(1);
    EXPECT_THAT(LiveRows(), IsEmpty());

    // Starts 10000 west of the rock, and 7000 a frame east brings it there within the six frames.
    Arena::add_effect(1, 1, kThrowEffectId, 190000, 530000, 0, 0, 0, kMe, kFollowNobody, 0);
    Play(6);
    EXPECT_THAT(LiveRows(), IsEmpty());

    // Only the nearer unit is hurt, since the throw ends at the first it meets.
    const BattleAnimalPlayer& near = AddPlayer("2", 30000, 7000);
    const BattleAnimalPlayer& far = AddPlayer("3", 50000);
    Launch(me_, kThrowEffectId);
    Play(12);
    EXPECT_EQ(std::pair(near.player.hp, far.player.hp), std::pair(900, 1000));
    EXPECT_THAT(spy_.Of("burst"), ElementsAre("burst star_down", "burst star_hit", "burst star_hit"));
    EXPECT_THAT(spy_.Of("effect"), testing::Each("effect star 0"));
}

TEST_F(Effects, AConeHitsOneUnitAFrameInTextOrder) {
    // Guids compare as text, so the order is 12, 30, 9. Unit 30 is passed over while it shares the
    // launcher's camp.
    for (const char* guid : {"9", "12", "30"}) AddPlayer(guid, 20000);
    Arena::FindUnit("30")->animal.camp = me_.player.camp;
    const BattleAnimalPlayer& behind = AddPlayer("5", -20000);
    const battle_effect& cone = Launch(me_, 20050101);
    Play(1);
    EXPECT_THAT(cone.effect.hit_guids, ElementsAre("12"));
    Play(3);
    EXPECT_THAT(cone.effect.hit_guids, ElementsAre("12", "9"));
    Arena::MakeXueren(*Arena::FindPlayer("30"), true, false);
    Play(1);
    EXPECT_THAT(cone.effect.hit_guids, ElementsAre("12", "9", "30")) << "a friendly snowman is a target";
    EXPECT_EQ(behind.player.hp, 1000);
    Play(20);
    EXPECT_THAT(spy_.Of("hits"), ElementsAre("hits 200501 2"));
}

TEST_F(Effects, ARingReachesFarUnitsLaterAndACampfireHealsRepeatedly) {
    const BattleAnimalPlayer& far = AddPlayer("2", 0, 40000);
    me_.set_hp(100, false);
    Launch(me_, 20040101);
    Launch(me_, 20080101);
    // The ring gets 40000 out in the 11th frame and costs 270. The campfire has healed 80 by frame
    // 20 and heals 80 more in frame 21.
    Play(10);
    EXPECT_EQ(far.player.hp, 1000);
    Play(1);
    EXPECT_EQ(far.player.hp, 730);
    Play(9);
    EXPECT_EQ(me_.player.hp, 180);
    Play(1);
    EXPECT_EQ(me_.player.hp, 260);
}

TEST_F(Effects, CompanionsMarksAndEndEffectsDescendFromOneRelease) {
    BattleAnimalPlayer& marked = AddPlayer("2", 20000, 15000);
    Launch(me_, 60010101, {kMid + 10000, kMid});
    EXPECT_THAT(LiveRows(), ElementsAre(60010101, 60010103));
    Arena::Move1(marked, 90);
    Play(4);
    // An ASSERT, since the lines below index the list by these places: the second row follows the
    // marked unit.
    ASSERT_THAT(LiveRows(), ElementsAre(60010103, 60010104, 60010102));
    EXPECT_EQ(Arena::effects_list[1]->position(), marked.player.position());
    EXPECT_EQ(Arena::effects_list[2]->effect.xx, kMid + 25000);
    Play(8);
    EXPECT_THAT(LiveRows(), Contains(20060102));
    Play(30);
    EXPECT_EQ(spy_.Of("hits").size(), 1) << "only the last of them reports";
}

TEST_F(Effects, ABoulderStopsOtherPlayersThrows) {
    BattleAnimalPlayer& foe = AddPlayer("2", 0, 100000);
    Launch(me_, 20020101);
    Launch(me_, kThrowEffectId);
    Launch(foe, kThrowEffectId);
    Play(2);
    EXPECT_THAT(LiveRows(), ElementsAre(20020101, kThrowEffectId));
    // The throw that is left is the local player's own; the foe's was stopped.
    EXPECT_TRUE(Arena::effects_list[1]->is_local());
    Play(40);
    EXPECT_THAT(spy_.Of("stopped"), ElementsAre("stopped 200201 100101 1"));
}

TEST_F(Effects, ABoulderAtTheEndOfItsFlightStillStopsAThrowInTheSameFrame) {
    AddPlayer("2", 0, 100000);
    // 4000 a frame east: in frame 34 it has flown 132000, past its 125000.
    Launch(me_, 20020101);
    Play(32);
    // 7000 a frame west: in frame 34 it has reached the boulder.
    Arena::add_effect(1, 2, kThrowEffectId, kMid + 139000, kMid, 0, 0, 180, "2", kFollowNobody, 0);
    // Moves the new throw into the live list, so that it takes part in frame 33.
    Arena::change_effect_list();
    Play(1);
    EXPECT_THAT(LiveRows(), ElementsAre(20020101, kThrowEffectId));
    Play(1);
    EXPECT_THAT(LiveRows(), IsEmpty());
    EXPECT_THAT(spy_.Of("burst"), ElementsAre("burst snow_burst", "burst snow_puff"));
}

TEST_F(Effects, TheThrowOfAReplacedRobotFliesOnHarmlessly) {
    Launch(AddPlayer("2", 0, 100000), kThrowEffectId);
    Arena::delplayer("2");
    Arena::change_player_list();
    // Puts the local player in the throw's path. The throw ends there, but without its launcher it
    // does no harm.
    Place(me_, {kMid + 20000, kMid});
    Play(4);
    EXPECT_THAT(LiveRows(), IsEmpty());
    EXPECT_EQ(me_.player.hp, 1000);
}

}  // namespace
}  // namespace test
