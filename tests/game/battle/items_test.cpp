/*
 * Sets items down round the middle of the field, lets the battle play and compares the tids still
 * lying there with those expected. Arena::items keeps its tids in text order, and that order
 * decides which item is taken first.
 */
#include "tests/game/battle/field_test.h"

namespace test {
namespace {

class Items : public FieldTest {
protected:
    static std::vector<int> Tids() {
        std::vector<int> tids;
        for (const auto& [tid, holder] : Arena::items) tids.push_back(tid);
        return tids;
    }
};

TEST_F(Items, APlayerTakesThreeSettledItemsAPassInTextOrder) {
    AddPlayer("2");
    Arena::zhen = 10;
    Arena::tid = 8;
    for (int i = 0; i < 5; ++i) Arena::add_item(item_ids::kSnow, kMid + 15000, kMid, 1);
    Arena::add_item(item_ids::kSnow, kMid + 15001, kMid, 1);
    Play(21);
    EXPECT_EQ(Tids().size(), 6);
    Play(10);
    // The adds got tids 8 to 13. As text, 10, 11 and 12 come before 8 and 9, so they go in the
    // first pass, while 13 lies one unit out of reach.
    EXPECT_THAT(Tids(), ElementsAre(8, 9, 13));
    Play(20);
    EXPECT_THAT(Tids(), ElementsAre(13));
    Arena::FindUnit("2")->add_attr_value(slot::kPickUpReach, 100, true);
    Play(10);
    EXPECT_THAT(Tids(), IsEmpty());
}

TEST_F(Items, ASecondSkillOrShieldIsLeftForTheNextPlayer) {
    const BattleAnimalPlayer& first = AddPlayer("2");
    for (const int id : {200, 201, 2, 2}) Arena::add_item(id, kMid, kMid);
    Play(50);
    EXPECT_EQ(first.player.skill_id, 200101);
    EXPECT_THAT(Tids(), ElementsAre(1, 3));
    const BattleAnimalPlayer& second = AddPlayer("3");
    Play(10);
    EXPECT_EQ(second.player.skill_id, 200201);
    EXPECT_THAT(second.player.buffs, ElementsAre(buff_ids::kShield));

    EXPECT_FALSE(Arena::add_item(77, kMid, kMid));
    // The four items took tids 0 to 3, so 5 shows that a refused id uses up a number too.
    EXPECT_EQ(Arena::tid, 5);
    EXPECT_THAT(log_.text(), HasSubstr("row 77 of t_battle_item"));
}

TEST_F(Items, SnowIsToppedUpToEightyAndOnlyEmptySpawnPointsRefill) {
    Arena::do_check_pos_item();
    EXPECT_THAT(Tids(), ElementsAre(0, 1, 2));
    Arena::del_item(1, nullptr);
    Arena::do_check_pos_item();
    EXPECT_THAT(Tids(), ElementsAre(0, 2, 3));

    for (const auto& [before, after] : std::map<int, int>{{0, 16}, {79, 80}, {80, 80}}) {
        // Sets the count alone, with no snow laid to match. From 0 a check adds 16, from 79 just
        // 1.
        Arena::item_num[item_kind::kSnow] = before;
        Arena::do_check_item();
        EXPECT_EQ(Arena::item_num[item_kind::kSnow], after);
    }
}

}  // namespace
}  // namespace test
