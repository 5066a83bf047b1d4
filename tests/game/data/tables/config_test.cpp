/*
 * Loads small tables from memory into the static Config store and checks the rules by which rows
 * become records, indexes and derived values. A load replaces the whole store, so each test states
 * just the rows it needs and starts with its own load. Malformed data ends a load with a
 * TableError that names table, row and column. Later tests cover lookups that compute something:
 * prices, random picks, tutorial steps and places.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "game/data/tables/dbc.h"
#include "game/data/tables/table.h"
#include "tests/game/data/memory_tables.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using test::MemoryTables;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

std::vector<int> Keys(const auto& map) {
    std::vector<int> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// Takes a range of pointers to records and keeps their order, so tests can compare chains by id.
std::vector<int> Ids(const auto& rows) {
    std::vector<int> ids;
    for (const auto* row : rows) ids.push_back(row->id);
    return ids;
}

TEST(Config, ARepeatedKeyFollowsItsTablesRule) {
    // Tables differ in what a repeated key means: t_lang and t_skill keep the first row, while the
    // shop lookup by item gives the last one.
    MemoryTables()
        .AddRows("t_lang", 4, {"k,,,first", "k,,,second"})
        .AddRows("t_skill", 16, {"7,first,2", "7,second,2", "7,low,1"})
        .AddRows("t_shop", 12, {"9,0,0,40,1", "3,0,0,40,2", "9,0,0,40,3"})
        .AddRows("t_item", 16, {"40,,,2,1001", "40,,,2,1001"})
        .AddRows("t_role_level", 5, {"1", "1"})
        .Load();
    EXPECT_EQ(Config::get_t_lang("k"), "first");
    // The last two arguments add up to the skill level: 1 + 1 finds the first row of level 2, and
    // 1 + 0 finds level 1.
    EXPECT_EQ(Config::get_t_skill(7, 1, 1)->name, "first");
    EXPECT_EQ(Config::get_t_skill(7, 1, 0)->name, "low");
    // The shop keeps the order of the file, 9 before 3, and does not sort by id.
    EXPECT_THAT(Keys(Config::tdic_shopDic), ElementsAre(9, 3));
    EXPECT_EQ(Config::get_shop_by_item(40)->value2, 3);
    EXPECT_THAT(Config::t_item_ids, ElementsAre(40, 40));
    // The cell holds 2 and the colour reads 12; the second row with the same id does not raise it
    // by another 10.
    EXPECT_EQ(Config::get_t_item(40)->color, 12);
    // Two rows with id 1 give 2, so this is the number of rows and not the highest id.
    EXPECT_EQ(Config::max_role_lev, 2);
}

TEST(Config, BadDataStopsLoadingAndNamesItsPlace) {
    const struct {
        const char* table;
        int columns;
        std::vector<std::string> rows;
        const char* error;
    } cases[] = {
        {"t_role", 34, {"1", "1"}, "t_role: row 1 (line 4), column 0"},
        {"t_script_str", 4, {"k", "k"}, "t_script_str: row 1 (line 4), column 0"},
        {"t_scarf", 4, {"1,0,many"}, "t_scarf: row 0 (line 3), column 2"},
        {"t_achievement", 17, {"1", "2,,,,,,9"}, "t_achievement: row 1 (line 4), column 6"},
        {"t_achievement", 17, {"1,,,,,,2", "2,,,,,,1"}, "loops"},
        {"t_skill_effect", 32, {"1", "2" + std::string(30, ',') + "2"}, "row 1 (line 4), column 30"},
    };
    for (const auto& bad : cases) {
        MemoryTables tables;
        // t_tips is valid in each case, so finding it empty afterwards shows that a failed load
        // leaves no part of its tables behind.
        tables.AddRows(bad.table, bad.columns, bad.rows).AddRows("t_tips", 3, {"1"});
        EXPECT_THAT([&] { tables.Load(); }, ThrowsMessage<TableError>(HasSubstr(bad.error)));
        EXPECT_TRUE(Config::t_tips.empty());
    }
}

TEST(Config, ReloadingKeepsNothing) {
    // Fills the store first, so that the load of empty tables has something to clear.
    Config::Init();
    MemoryTables().Load();
    EXPECT_EQ(Config::get_t_role(1001), nullptr);
    EXPECT_TRUE(Config::t_mode.empty() && Config::t_achieve_trees.empty() && Config::t_task_types.empty());
    EXPECT_EQ(Config::max_level, 0);
    EXPECT_EQ(Config::max_battle_level, 1);
    EXPECT_EQ(Config::max_pf_level, 1);
    // The three name lists exist even without rows, but drawing from an empty one is an error, as
    // is asking for a tip.
    EXPECT_THAT(Keys(Config::t_names), ElementsAre(1, 2, 3));
    EXPECT_THROW(Config::get_battle_random_name(), TableError);
    EXPECT_THROW(Config::get_t_tips(), TableError);
}

TEST(Config, AnotherThreadNeverSeesAHalfLoadedStore) {
    MemoryTables tables;
    // Loaded once before the reader starts, so that even its first read must find both rows.
    tables.AddRows("t_role", 34, {"1"}).AddRows("t_withdrawal", 9, {"1"}).Load();
    const test::LogCapture quiet;
    std::atomic<int> reads = 0;
    const std::jthread reader([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); ++reads) {
            // Taken anew in each round, so the loading thread gets its turn in between. Both
            // lookups happen under one lock and therefore must see the same load.
            const Config::ReadLock lock;
            EXPECT_TRUE(Config::get_t_role(1) && Config::get_tdic_withdrawal(1));
        }
    });
    // Goes on until there were at least 50 loads and 50 reads, so the two threads really overlap.
    // Leaving the scope stops and joins the reader before the counter and the log capture are
    // destroyed.
    for (int loads = 0; loads < 50 || reads < 50; ++loads) tables.Load();
}

TEST(Config, ColumnGroupsAreKeptByEachTablesRule) {
    // Some tables skip a group by its first cell and others keep it: a reward of type -1 is
    // dropped from t_exp but kept in t_cup, and level_add keeps its -1 as well.
    MemoryTables()
        .Add("t_role", 34, {{{0, "1,,,1"}, {21, "0,5,-1,8"}}, {{0, "2,,,2"}}})
        .Add("t_role_skill", 15, {{{0, "1"}, {10, "2,6,7,10,5"}}})
        .Add("t_exp", 45, {{{0, "1,0,-1,0,0,0,1,2,3,4"}, {14, "101,0,102"}, {41, "-1,2,3,4"}}})
        .Add("t_cup", 27, {{{0, "0"}, {23, "-1,2,3,4"}}})
        .Add("t_toukuang", 22, {{{0, "1"}, {9, "1,2,3,4,0,9,9,9,3,5,0,20"}}})
        .Add("t_battle_buff", 19, {{{0, "1"}, {6, "0,9,9,1,4,30"}}})
        .Add("t_battle_item_pos", 54, {{{0, "1"}, {50, "7,last,2,9"}}})
        .AddRows("t_itembox", 12, {"1,,0,1,2,3,4,99,2,9,9,9"})
        .AddRows("t_name", 3, {",b,c", "a,,d"})
        .Load();
    // Columns 21 and 22 hold 0 and 5, columns 23 and 24 hold -1 and 8; cells of 0 or -1 name no
    // skill.
    EXPECT_THAT(Config::get_t_role(1)->gskills, ElementsAre(5));
    EXPECT_THAT(Config::get_t_role(1)->bskills, ElementsAre(8));
    EXPECT_THAT(Config::t_role_blue_ids, ElementsAre(1));
    ASSERT_EQ(Config::get_t_role_skill(1)->attrs.size(), 1u);
    // The value grows from level 1 on: 10 + 5 * (4 - 1) = 25.
    EXPECT_EQ(Config::get_t_role_skill(1)->attrs[0].param_value(4), 25);
    EXPECT_THAT(Config::get_t_exp(1)->rewards, ElementsAre(Rds{1, 2, 3, 4}));
    EXPECT_THAT(Config::get_t_exp(1)->tasks, ElementsAre(101, 102));
    EXPECT_THAT(Config::get_t_exp(1)->level_add, ElementsAre(fQua{-1, 2, 3, 4}));
    EXPECT_THAT(Config::get_t_cup(0)->rewards, ElementsAre(Rds{-1, 2, 3, 4}));
    EXPECT_THAT(Config::get_t_toukuang(1)->gskills, ElementsAre(fQua{1, 2, 3, 4}, fQua{3, 5, 0, 20}));
    EXPECT_THAT(Config::get_t_battle_buff(1)->attr, ElementsAre(testing::FieldsAre(1, 4, 30)));
    // Groups of four cells start at column 6, so the twelfth, at index 11, starts at 6 + 11 * 4 =
    // 50.
    EXPECT_THAT(Config::t_battle_refresh_items.at(1).bts.at(11), testing::FieldsAre(7, "last", 2, 9));
    EXPECT_THAT(Config::get_t_item_box(1)->rewards, ElementsAre(Rds{1, 2, 3, 4}));
    // Each column is a list of its own and empty cells are left out, so the lists can differ in
    // length.
    EXPECT_THAT(Config::t_names.at(1), ElementsAre("a"));
    EXPECT_THAT(Config::t_names.at(3), ElementsAre("c", "d"));
}

TEST(Config, AColumnListReadsEachKindOfCellInFileOrder) {
    struct Record {
        int id = 0;
        std::string word;
        double rate = 0;
        int count = 0;
        std::string text;
    };
    // Each entry takes the next column, and Skip{2} passes over two, so the word is read from
    // column 3. The order here is the order in the file.
    constexpr Columns columns{
        &Record::id,  Skip{2}, Translated(&Record::word), &Record::rate, NoLessThan(1, &Record::count),
        &Record::text};
    MemoryTables tables;
    // Loading comes first, because Translated looks up the key k in t_lang.
    tables.AddRows("t_lang", 4, {"k,,,word"}).AddRows("t_odd", 7, {"7,x,x,k,0.5,3,last", "8,,,k,0,0"}).Load();
    const Table table(tables.source(), "t_odd");
    Record record;
    table.begin()->Read(record, columns);
    EXPECT_EQ(record.id, 7);
    EXPECT_EQ(record.word, "word");
    EXPECT_EQ(record.rate, 0.5);
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.text, "last");
    // The count in column 5 of the second row is 0, below the minimum of 1, and the error points
    // to that very cell.
    EXPECT_THAT([&] { std::next(table.begin())->Read(record, columns); },
                ThrowsMessage<TableError>(HasSubstr("t_odd: row 1 (line 4), column 5")));
}

TEST(Config, EffectScaleIsRoundedToSinglePrecision) {
    MemoryTables().Add("t_skill_effect", 32, {{{0, "1"}, {14, "110"}, {23, "62.5"}}}).Load();
    // 110 percent becomes 1.1 in single precision and is then widened, which is not equal to the
    // double 1.1.
    EXPECT_EQ(Config::get_t_skill_effect(1)->effect_scale, double{1.1f});
    EXPECT_EQ(Config::get_t_skill_effect(1)->dd_jg, 62.5);
}

TEST(Config, KeepsTheEarliestLongestAchievementChainInAnyFileOrder) {
    const auto row = [](int id, int pre) { return fmt::format("{},,,,,,{},1,5", id, pre); };
    // Chains 1-2-3 and 1-2-8 are equally long, and 3 stands before 8 in both orders. The second
    // order lists rows ahead of their predecessors, so links can only be made once all rows are
    // read.
    for (const auto& rows : {std::vector{row(1, 0), row(9, 1), row(2, 1), row(3, 2), row(8, 2)},
                             std::vector{row(3, 2), row(8, 2), row(2, 1), row(9, 1), row(1, 0)}}) {
        MemoryTables().AddRows("t_achievement", 17, rows).Load();
        ASSERT_EQ(Config::t_achieve_type_ids.at(5).size(), 1u);
        EXPECT_THAT(Ids(Config::t_achieve_type_ids.at(5)[0]), ElementsAre(1, 2, 3));
        EXPECT_EQ(Config::t_achieve_types.at(5).size(), 5u);
        // Both 9 and 2 follow 1, but next points along the chosen chain, so the side branch 9
        // leads nowhere.
        EXPECT_EQ(Config::get_t_achievement(1)->next_achieve_id, 2);
        EXPECT_EQ(Config::get_t_achievement(3)->next_achieve_id, std::nullopt);
        EXPECT_EQ(Config::get_t_achievement(9)->next_achieve_id, std::nullopt);
    }
}

TEST(Config, AchievementLevelsAddUpInIdOrder) {
    MemoryTables().AddRows("t_achievement_reward", 14, {"3,30", "1,10", "2,20"}).Load();
    // Summed by id this is 10 + 20 = 30; in file order level 2 would come to 60.
    EXPECT_EQ(Config::get_t_achievement_reward(2)->total_point, 30);
    EXPECT_EQ(Config::get_t_achievement_reward(3)->total_point, 60);
    EXPECT_EQ(Config::max_achieve_level, 3);
}

TEST(Config, CupsPastTheLadderReadItsTop) {
    MemoryTables().AddRows("t_cup", 27, {"0,,,0,,,,,1", "1,,,1,,,,,2", "2,,,0,,,,,2"}).Load();
    // Past the last cup the top one is returned, while a negative index gives null.
    EXPECT_EQ(Config::get_t_cup(9)->id, 2);
    EXPECT_EQ(Config::get_t_cup(-1), nullptr);
    EXPECT_EQ(Config::get_t_cup_lv(2)->id, 2);
    // A gap inside the ladder is an error in the data, not a reason to fall back to the top.
    MemoryTables().AddRows("t_cup", 27, {"0", "2"}).Load();
    EXPECT_THROW(Config::get_t_cup(1), TableError);
}

TEST(Config, BattlePicksConsumeOneDrawEachAndNoneForAnUnknownCreature) {
    MemoryTables()
        .AddRows("t_name", 3, {"a,b,first", ",,last"})
        .AddRows("t_toukuang", 22, {"5", "6", "7", "8"})
        .AddRows("t_penguin", 16, {"1,,,2", "2,,,1", "3,,,2"})
        .AddRows("t_region", 2, {"4"})
        .Load();
    std::vector<int> bounds;
    // The range excludes its upper end, so returning to - 1 picks the last candidate each time,
    // and to - from records how many there were.
    Config::SetBattleRandom([&](int from, int to) {
        bounds.push_back(to - from);
        return to - 1;
    });
    EXPECT_EQ(Config::get_battle_random_name(), "last");
    // Four rows offer only three choices, and the highest of them is 7, the third row.
    EXPECT_EQ(Config::get_battle_random_toukuang(), 7);
    // Returns before drawing, which is why bounds holds four entries for five calls.
    EXPECT_EQ(Config::get_random_t_penguin(9), nullptr);
    EXPECT_EQ(Config::get_random_t_penguin(2)->id, 3);
    EXPECT_EQ(Config::get_random_region()->id, 4);
    EXPECT_THAT(bounds, ElementsAre(2, 3, 2, 1));

    // Takes out the function, which refers to the local bounds, before that goes out of scope.
    // Names then come from the built-in source, so either may appear.
    Config::SetBattleRandom({});
    EXPECT_THAT(Config::get_battle_random_name(), testing::AnyOf("first", "last"));
}

TEST(Config, PricesFollowThePlayersAttributes) {
    // Asking for an attribute that is not in this map throws, so the test also fails if a price
    // reads an unexpected one.
    const auto attrs = [](int id) { return std::map<int, int>{{3, 25}, {4, 50}, {5, 20}, {6, 10}}.at(id); };
    MemoryTables()
        .AddRows("t_role_level", 5, {"2,0,100,200,300"})
        .Add("t_chest", 11, {{{0, "1"}, {6, "3600,50,80"}}})
        .Load();
    EXPECT_EQ(Config::get_t_role_level(2)->get_gold_cost(1, attrs), 200);
    // Colour 2 costs 300 less the 25 percent of attribute 3. Colour 3 has no column of its own
    // here, so it takes the same 300 less the 50 percent of attribute 4.
    EXPECT_EQ(Config::get_t_role_level(2)->get_gold_cost(2, attrs), 225);
    EXPECT_EQ(Config::get_t_role_level(2)->get_gold_cost(3, attrs), 150) << "priced by the last column";
    // 3600 less 10 percent is 3240, while attribute 5 adds a flat 20 to both ends of the gold
    // range.
    EXPECT_EQ(Config::get_t_chest(1)->get_time(attrs), 3240);
    EXPECT_EQ(Config::get_t_chest(1)->get_gold_min(attrs), 70);
    EXPECT_EQ(Config::get_t_chest(1)->get_gold_max(attrs), 100);

    MemoryTables().AddRows("t_role_level", 6, {"2,0,100,200,300,500"}).Load();
    EXPECT_EQ(Config::get_t_role_level(2)->get_gold_cost(3, attrs), 250);
}

TEST(Config, ArrangesTheTutorialByStepAndSubStep) {
    MemoryTables()
        .AddRows("t_guide", 3, {"12,2,1", "8,1,2", "7,1,1", "5,2,1", "3,0,1"})
        .AddRows("t_guide_init", 10, {"1,12", "2,7", "3,12"})
        .AddRows("t_guide_condition", 9, {"4,8", "5,5"})
        .Load();
    const auto steps = Config::ArrangeGuideSteps();
    EXPECT_THAT(Keys(steps), ElementsAre(1, 2));
    EXPECT_THAT(Keys(steps.at(1).steps), ElementsAre(1, 2));
    EXPECT_EQ(steps.at(1).steps.at(2).conditions.at(0).id, 4);
    EXPECT_EQ(steps.at(2).steps.at(1).inits.at(1).id, 3);
    // The condition for row 5 goes with that row and is not passed on to row 12.
    EXPECT_TRUE(steps.at(2).steps.at(1).conditions.empty());
}

TEST(Config, ListsPlacesOncePerRow) {
    MemoryTables().AddRows("t_address", 3, {"A,P,X", "A,P,Y", "A,Q,Z"}).Load();
    // P appears once for each of its rows, so a caller that wants distinct names has to remove
    // repeats.
    EXPECT_THAT(Config::get_t_province("A"), ElementsAre("P", "P", "Q"));
    EXPECT_THAT(Config::get_t_city("P"), ElementsAre("X", "Y"));
    EXPECT_TRUE(Config::get_t_city("A").empty());
}

}  // namespace
}  // namespace game
