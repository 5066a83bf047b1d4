/*
 * Checks how a finished battle moves the player's cup and which share texts go with it. Finish
 * builds an outcome from a cup, a rank, the mode and a score; cup_move and cup_share_type then
 * judge it by the rows loaded into t_cup, so the table must be loaded before they are asked. The
 * share for the rank alone is tested without loading a table.
 */
#include "game/aftermath/results/battle_outcome.h"

#include <gtest/gtest.h>

#include "tests/game/data/memory_tables.h"

namespace test {
namespace {

using namespace game;

BattleOutcome Finish(int cup, int rank, bool team_battle = false, int score = 0) {
    BattleOutcome outcome{.team_battle = team_battle, .own = Finisher{.rank = rank}};
    outcome.own->player.cup = cup;
    outcome.own->player.score = score;
    return outcome;
}

TEST(BattleOutcome, TheCupMovesByItsStepAndTheRank) {
    // From column 3: stars, stars of the tier. From column 10: sb, jb, tsb, tjb, tsbnum.
    MemoryTables()
        .Add("t_cup", 27,
             {{{0, "0"}, {3, "0,1"}, {10, "2,4,1,1,0"}},
              {{0, "1"}, {3, "1,1"}, {10, "2,0,1,0,0"}},
              {{0, "2"}, {3, "0,2"}, {10, "2,4,1,1,200"}},
              {{0, "3"}, {3, "1,2"}, {10, "2,4,1,1,200"}},
              {{0, "4"}, {3, "2,2"}, {10, "5,3,1,1,200"}},
              {{0, "5"}, {3, "0,0"}, {10, "2,4,1,1,200"}}})
        .Load();
    using enum CupMove;
    // Cup 3 has limits 2 and 4: rank 2 wins a star, 4 stays and 5 loses one. Winning with all
    // stars filled, as in cup 1, moves up a tier, and losing with none, as in cup 2, moves down.
    // Cups 6 and 9 lie past the last row and move by level. In teams rank 1 also needs a score of
    // 200, while rank 2 loses at any score tried.
    const struct {
        BattleOutcome outcome;
        CupMove move;
        std::optional<std::string_view> share_type;
    } cases[] = {
        {Finish(3, 2), kWinStar, "cup"},
        {Finish(3, 4), kStay, {}},
        {Finish(3, 5), kLoseStar, "cup_down"},
        {Finish(1, 1), kTierUp, "cup"},
        {Finish(1, 6), kStay, "cup_normal"},
        {Finish(2, 5), kTierDown, "cup_down"},
        {Finish(0, 5), kStay, "cup_down"},  // There is no tier below.
        {Finish(4, 4), kLoseStar, "cup"},   // Limits that overlap.
        {Finish(9, 1), kLevelUp, "cup"},
        {Finish(6, 5), kLevelDown, "cup_down"},
        {Finish(5, 5), kTierDown, "cup_down"},
        {Finish(3, 1, true, 200), kWinStar, "cup"},
        {Finish(3, 1, true, 199), kStay, {}},
        {Finish(3, 2, true, 900), kLoseStar, "cup_down"},
        {Finish(-1, 1), kStay, {}},
        {BattleOutcome(), kStay, {}},
    };
    for (const auto& test : cases) {
        // The trace is the index of the case, which works because test is a reference into the
        // array and not a copy.
        SCOPED_TRACE(&test - cases);
        EXPECT_EQ(test.outcome.cup_move(), test.move);
        EXPECT_EQ(test.outcome.cup_share_type(), test.share_type);
    }
}

TEST(BattleOutcome, TheRankChoosesWhatToShare) {
    // The solo ranks sit on both sides of the limits at 10 and 20.
    const std::tuple<int, bool, std::optional<std::string_view>> cases[] = {
        {1, false, "battle_mvp"},      {10, false, "battle_better"}, {11, false, "battle_general"},
        {20, false, "battle_general"}, {21, false, std::nullopt},    {1, true, "battle_mvp"},
        {2, true, "battle_general"},   {5, true, std::nullopt}};
    for (const auto& [rank, team_battle, share_type] : cases) {
        EXPECT_EQ(Finish(0, rank, team_battle).rank_share_type(), share_type) << rank;
    }
}

}  // namespace
}  // namespace test
