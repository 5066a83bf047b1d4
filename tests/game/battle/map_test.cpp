/*
 * Checks how the battle finds things by place: the grid of cells that holds items, effects and
 * players, the grass read from text, the searches for a point to walk to, and who is hidden from
 * whom. Keys go in with BattleGrid::add and come back from get or get_tids by cell and in text
 * order. The tests share the grid and the units that the fixture sets up, so the adds, moves and
 * removals within a test build on one another.
 */
#include "game/battle/obstancle.h"
#include "tests/game/battle/field_test.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace test {
namespace {

using Map = FieldTest;
using enum grid_type;

TEST_F(Map, TheGridGivesWholeCellsInTextOrder) {
    for (const int tid : {9, 123, 10}) BattleGrid::add(et_item, tid, 30000, 30000);
    BattleGrid::add(et_effect, 7, 30000, 30000);
    BattleGrid::add(et_item, 50, 79999, 30000);
    // Cells are 20000 wide, and a search takes whole cells with a margin. Round 20000 a reach of
    // 19999 stops short of cell 3, while 20000 takes it in and with it tid 50, though that lies
    // 59999 away along x.
    EXPECT_THAT(BattleGrid::get_tids(et_item, 20000, 20000, 19999), ElementsAre(10, 123, 9));
    EXPECT_THAT(BattleGrid::get_tids(et_item, 20000, 20000, 20000), ElementsAre(10, 123, 50, 9));
    EXPECT_THAT(BattleGrid::get_tids(et_effect, 0, 0, 2000000000), ElementsAre(7));

    // Tids that begin with one another, such as 2, 20 and 21474836, and both ends of int, where an
    // order worked out from digits could differ from that of the text. As text, -10 comes between
    // -1 and -2.
    std::vector<int> tids{0, 1, 2, 10, 19, 100, 199, 20, 21474836, 214748364, INT_MAX, -1, -2, -10, INT_MIN};
    for (const int tid : tids) BattleGrid::add(et_effect, tid, 150000, 150000);
    std::ranges::sort(tids, {}, [](int tid) { return std::to_string(tid); });
    EXPECT_THAT(BattleGrid::get_tids(et_effect, 150000, 150000, 1), testing::ElementsAreArray(tids));

    EXPECT_TRUE(BattleGrid::add(et_player, "5", -19999, 0));
    // False because the cell stays the same: -19999 and 19999 both fall in cell 0, as division
    // that drops the fraction gives. The next add is false for another reason, since -20000 is the
    // first x off the grid.
    EXPECT_FALSE(BattleGrid::add(et_player, "5", 19999, 0));
    EXPECT_FALSE(BattleGrid::add(et_player, "5", -20000, 0));
    EXPECT_THAT(BattleGrid::get(et_player, 0, 0, 1), ElementsAre("5"))
        << "off the grid, it keeps its last cell";
    EXPECT_TRUE(BattleGrid::add(et_player, "5", 40000, 0));
    EXPECT_THAT(BattleGrid::get(et_player, 0, 0, 1), IsEmpty());
}

TEST_F(Map, AMarkThatNoLongerTellsTheTruthMovesTheKeyAsAPlainAddDoes) {
    constexpr int kNear = 30000;  // cell 1 of row 0
    constexpr int kFar = 70000;   // cell 3
    const auto near = [] { return BattleGrid::get(et_player, kNear, 0, 1); };
    const auto far = [] { return BattleGrid::get(et_player, 90000, 0, 1); };
    GridMark four, five, six;
    EXPECT_TRUE(BattleGrid::add(et_player, "4", kNear, 0, four));
    EXPECT_TRUE(BattleGrid::add(et_player, "5", kNear, 0, five));
    EXPECT_TRUE(BattleGrid::add(et_player, "6", kNear, 0, six));
    EXPECT_FALSE(BattleGrid::add(et_player, "5", kNear + 1, 0, five));

    // This add is not given the mark, so `five` still tells of the near cell while the key lies in
    // the far one. If the next add believed it, it would return false and leave "5" where it is.
    EXPECT_TRUE(BattleGrid::add(et_player, "5", kFar, 0));
    EXPECT_TRUE(BattleGrid::add(et_player, "5", kNear, 0, five))
        << "moved back from where another add put it";
    EXPECT_THAT(near(), ElementsAre("4", "5", "6"));
    EXPECT_THAT(far(), IsEmpty());

    // Taking "4" out shifts "5" and "6" up within the cell, so `six` has the right cell but the
    // wrong place. The move to kFar must still take out "6" and not a neighbour.
    BattleGrid::del(et_player, "4");
    EXPECT_FALSE(BattleGrid::add(et_player, "6", kNear, 0, six)) << "its place in the cell moved up";
    EXPECT_TRUE(BattleGrid::add(et_player, "6", kFar, 0, six));
    EXPECT_THAT(near(), ElementsAre("5"));
    EXPECT_THAT(far(), ElementsAre("6"));

    BattleGrid::del(et_player, "5");
    EXPECT_TRUE(BattleGrid::add(et_player, "5", kNear, 0, five)) << "put back after it was taken off";
    EXPECT_THAT(near(), ElementsAre("5"));
}

TEST_F(Map, AGuidTakenFromALayerThatItsCellLacksIsSaidSo) {
    BattleGrid::add(et_player, "5", 30000, 0);
    BattleGrid::add(et_player, "6", 30000, 0);
    BattleGrid::del(et_player, "6");
    EXPECT_THAT(log_.text(), Not(HasSubstr("dont delete success!")));
    // "5" is in the player layer, not the effect layer, so this logs the complaint and must leave
    // the player's entry alone.
    BattleGrid::del(et_effect, "5");
    EXPECT_THAT(log_.text(), HasSubstr("dont delete success!"));
    EXPECT_THAT(BattleGrid::get(et_player, 30000, 0, 1), ElementsAre("5"));
}

TEST_F(Map, UnitsAreFoundByTheirExactGuid) {
    // Above the robots' numbers, whose seats a human takes.
    for (const char* guid : {"100009", "1000010", "0100009"}) AddPlayer(guid);
    const auto guids_near = [] {
        std::vector<std::string> guids;
        for (const BattleAnimal* unit : Arena::UnitsNear(kMid, kMid, 1)) guids.push_back(unit->animal.guid);
        return guids;
    };
    // Order by text, not by number: 1000010 comes before 100009 because its sixth digit is 1
    // against 9.
    EXPECT_THAT(guids_near(), ElementsAre("0100009", "1000010", "100009"));

    const auto move = [](std::uint64_t guid) {
        Arena::Op op = MakeOp(e_battle_msg::MSG_BATTLE_MOVE, guid, {90});
        op.set_zhen(Arena::zhen);
        Arena::AddOperation(op);
        Arena::do_operation();
    };
    move(100009);
    EXPECT_TRUE(Arena::FindUnit("100009")->animal.is_move);
    EXPECT_FALSE(Arena::FindUnit("0100009")->animal.is_move) << "an operation names the number's own text";

    // One that has left is found neither way, and one that comes back under the same guid is.
    Arena::delplayer("100009");
    EXPECT_EQ(Arena::FindUnitByNumber(100009), nullptr);
    EXPECT_THAT(guids_near(), ElementsAre("0100009", "1000010"));
    AddPlayer("100009");
    // The guid is the same but the unit is new, so the lookup by number has to follow the lookup
    // by text to the new one and not keep the unit that left.
    EXPECT_EQ(Arena::FindUnitByNumber(100009), Arena::FindUnit("100009"));
    EXPECT_THAT(guids_near(), ElementsAre("0100009", "1000010", "100009"));
    move(100009);
    EXPECT_TRUE(Arena::FindUnit("100009")->animal.is_move);
}

TEST_F(Map, GrassIsReadFromTheTopRowDown) {
    obstancle grass;
    // A line counts once its newline is there, so "7\t8" is dropped and two rows remain. Row 0 is
    // the last complete one, 4 5 6, which makes get(1, 0) 5 and get(2, 1) 3. The carriage return
    // and the space before 5 do no harm, and a column past the end gives -1.
    grass.Parse("1\t2\t3\r\n4\t 5\t6\n7\t8");
    EXPECT_EQ(grass.get_y(), 2);
    EXPECT_EQ(grass.get(1, 0), 5);
    EXPECT_EQ(grass.get(2, 1), 3);
    EXPECT_EQ(grass.get(3, 0), -1);
    EXPECT_EQ(BattleGrid::get_cao(500000, 100000), 1);
    EXPECT_EQ(BattleGrid::get_cao(649999, 149999), 2);
    EXPECT_EQ(BattleGrid::get_cao(499999, 100000), 0);
    EXPECT_EQ(BattleGrid::get_cao(18000000, -5000), 0);
}

TEST_F(Map, GrassWrittenAnewUnderItsNameIsReadAnew) {
    // The first column stands alone and the other 159 each bring their own tab, because a tab at
    // the end of a line would read as an empty number and be refused.
    std::string row = "0";
    for (int column = 1; column < 160; ++column) row += "\t0";
    std::string flat;
    for (int line = 0; line < 160; ++line) flat += row + "\n";
    // Shows that the old grass is loaded before the file changes; without it the 0 at the end
    // would prove nothing.
    ASSERT_EQ(BattleGrid::get_cao(500000, 100000), 1);
    assets_.Write("config/mission/field.txt", flat);
    ASSERT_TRUE(Arena::Init(""));
    EXPECT_EQ(BattleGrid::get_cao(500000, 100000), 0);
}

TEST_F(Map, ABadMapIsRefusedByName) {
    // Each text gets past the checks that stop the ones before it. The last is sound grass, so
    // that Init goes on to look for broken_nav.
    const std::pair<const char*, const char*> faults[] = {{"1\t\n", "line 1: \"\" is not an integer"},
                                                          {"+-5\n", "line 1: \"+-5\" is not an integer"},
                                                          {"1\t2\n3\n", "line 2: its length differs"},
                                                          {"1\t2", "no complete line"},
                                                          {"1\t2\n", "broken_nav is missing"}};
    Arena::settings.map_name = "broken";
    EXPECT_FALSE(Arena::Init(""));
    EXPECT_THAT(log_.text(), HasSubstr("err config__broken"));
    for (const auto& [grass, complaint] : faults) {
        assets_.Write("config/mission/broken.txt", grass);
        EXPECT_FALSE(Arena::Init(""));
        EXPECT_FALSE(Arena::start);
        EXPECT_THAT(log_.text(), HasSubstr(complaint));
    }
}

TEST_F(Map, SearchesGiveUpAfterTheirTries) {
    const WorldPoint edge = BattleGrid::get_move_point(190000, 530000, 230000, 530000);
    EXPECT_THAT(edge.x, testing::AllOf(testing::Ge(199000), testing::Le(200000)));

    BattleAnimalMonster& penguin = AddPenguin(1001);
    // With the map gone no point passes as walkable, so the searches run through their tries and
    // the count of draws shows where they stop. RigDraws starts that count afresh each time.
    BattleGrid::Fini();
    RigDraws({});
    BattleOperation::get_avilialbe_xy();
    EXPECT_EQ(BattleOperation::rand_index, 42);
    RigDraws({});
    BattleOperation::GetPenguinPatrolPoint(penguin);
    EXPECT_EQ(BattleOperation::rand_index, 62);
    RigDraws({99});
    BattleOperation::GetPenguinPatrolPoint(penguin);
    EXPECT_EQ(BattleOperation::rand_index, 2) << "a far point will do, walkable or not";
}

TEST_F(Map, GrassAndCloaksHideOnlyFromOtherCamps) {
    BattleAnimalPlayer& me = AddPlayer(kMe);
    BattleAnimalPlayer& other = AddPlayer("2");
    // CalcCao returns nothing here; the alpha it settles on is read from the last line that the
    // spy heard.
    const auto alpha = [&](const BattleAnimal& unit) {
        Arena::CalcCao(unit);
        return spy_.lines.back();
    };
    Place(other, {520000, 120000});
    EXPECT_EQ(alpha(other), "alpha 2 0");
    // Both now stand in grass but 100000 apart, and the other stays hidden. At 10000 apart on each
    // axis it shows at half alpha, until buff 2005 hides it even there.
    Place(me, {620000, 120000});
    EXPECT_EQ(alpha(other), "alpha 2 0");
    EXPECT_EQ(alpha(me), "alpha 1000001 0.5");
    Place(me, {510000, 110000});
    EXPECT_EQ(alpha(other), "alpha 2 0.5");
    other.add_buff(2005);
    EXPECT_EQ(alpha(other), "alpha 2 0");
    other.player.camp = me.player.camp;
    EXPECT_EQ(alpha(other), "alpha 2 0.5");
}

}  // namespace
}  // namespace test
