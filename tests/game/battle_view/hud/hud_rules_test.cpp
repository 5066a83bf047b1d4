/*
 * Checks the rules behind the battle HUD against tables of inputs and expected results: where
 * arrows at the screen edge stand, which coloured texts and sounds a number gives, and what the
 * talent reels show. The arrow tests share one set of screen and margin constants and compare
 * through ExpectPose, with positions counted from the middle of the screen and y upwards. The
 * talent test is the one that writes shared state: it loads the static random sequence of
 * BattleOperation before each draw, so its expected ids depend on the order in which numbers are
 * used up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/battle/battle_operation.h"
#include "game/battle_view/hud/arrow_geometry.h"
#include "game/battle_view/hud/hud_texts.h"
#include "game/battle_view/hud/talents.h"
#include "game/data/tables/skill_tables.h"

namespace game {
namespace {

// Half of this is 960 by 540, so with the margin of 20 an arrow's centre reaches 940 across and
// 520 up or down.
const Vec2 kScreen(1920, 1080);
const Vec2 kArrowMargin(20, 20);
const LabelMargins kLabelMargins{{40, 30}, {11, 9}};

// The turn is compared as a plain number, not modulo 360: an arrow expected at 225 fails at -135,
// although both look the same.
void ExpectPose(const ArrowPose& pose, Vec2 position, float turn) {
    EXPECT_NEAR(pose.position.x, position.x, 0.5f);
    EXPECT_NEAR(pose.position.y, position.y, 0.5f);
    EXPECT_NEAR(pose.turn, turn, 0.1f);
}

// Turn 0 points up and grows anticlockwise. The direction is stretched until it meets the nearer
// limit: {4, 1} reaches x = 940 first, so y = 940 / 4 = 235, and its turn is -atan(4 / 1) =
// -75.96. On a diagonal the height runs out first, hence 520 both ways.
TEST(ArrowGeometry, ArrowsSitInsideTheEdgeAndPointOutwards) {
    const struct {
        Vec2 direction;
        Vec2 position;
        float turn;
    } cases[] = {
        {{0, 5}, {0, 520}, 0},       {{0, -5}, {0, -520}, 180},        {{5, 0}, {940, 0}, -90},
        {{-5, 0}, {-940, 0}, 90},    {{-7e5f, 7e5f}, {-520, 520}, 45}, {{-3, -3}, {-520, -520}, 135},
        {{3, -3}, {520, -520}, 225}, {{4, 1}, {940, 235}, -75.96f},
    };
    for (const auto& [direction, position, turn] : cases) {
        SCOPED_TRACE(testing::Message() << direction.x << ", " << direction.y);
        ExpectPose(PlaceArrow(direction, kScreen, kArrowMargin).value(), position, turn);
    }
    EXPECT_FALSE(PlaceArrow({0, 0}, kScreen, kArrowMargin));
}

// Arrows closer than 72 on an edge are spread around their mean, in order. In the row of three,
// the bearings meet the top at 0, 20.8 and -10.4; their mean is 3.47, and the outer two go 72 to
// either side. The sides end at 520 - 72 = 448, so an arrow there keeps its distance from one in
// the top corner: {1.4, 1} would stand at 500 and is held at 448.
TEST(ArrowGeometry, ArrowsOnOneEdgeStandApartAndNearTheirBearings) {
    // At 4:3 the arrows stand within 700 of the middle across, and 520 up and down; the sides end at 448.
    const Vec2 screen(1440, 1080);
    const struct {
        const char* what;
        std::vector<std::optional<Vec2>> directions;
        std::vector<Vec2> positions;  ///< Of those with a direction, in order.
    } cases[] = {
        {"two rivals almost straight above", {{{0.1f, 5}}, {{-0.1f, 5}}}, {{36, 520}, {-36, 520}}},
        {"apart already", {{{-1, 1}}, {{1, 1}}, std::nullopt}, {{-520, 520}, {520, 520}}},
        {"three in a row keep their order",
         {{{0, 5}}, {{0.2f, 5}}, {{-0.1f, 5}}},
         {{3.47f, 520}, {75.47f, 520}, {-68.53f, 520}}},
        {"a crowd in the corner moves along the top", {{{2, 1.6f}}, {{3, 2.3f}}}, {{628, 520}, {700, 520}}},
        {"one just under the corner leaves it to the top",
         {{{2, 1}}, {{1.4f, 1}}, {{3, 2.3f}}},
         {{700, 350}, {700, 448}, {678.26f, 520}}},
        {"different edges do not meet", {{{0, 5}}, {{0, -5}}, {{5, 0}}}, {{0, 520}, {0, -520}, {700, 0}}},
    };
    for (const auto& [what, directions, positions] : cases) {
        SCOPED_TRACE(what);
        const auto poses = PlaceArrows(directions, screen, kArrowMargin, 72);
        ASSERT_EQ(poses.size(), directions.size());
        // Moves on only for arrows that exist, because the expected list has no entry for an empty
        // direction.
        auto position = positions.begin();
        for (std::size_t i = 0; i < poses.size(); ++i) {
            ASSERT_EQ(poses[i].has_value(), directions[i].has_value());
            if (!poses[i]) continue;
            // The expected turn is that of the arrow placed alone: spreading shifts an arrow but
            // leaves it pointing along its own bearing.
            ExpectPose(*poses[i], *position++, PlaceArrow(*directions[i], screen, kArrowMargin)->turn);
        }
    }
}

// The pointer's position is relative to the label's centre: half the label plus the second margin,
// 64 + 11 = 75 sideways and 22 + 9 = 31 upwards.
TEST(ArrowGeometry, ALabelCarriesItsPointerOnTheOuterSide) {
    const LabelledArrow left = PlaceLabelledArrow({-9, 0}, kScreen, 128, 44, kLabelMargins).value();
    EXPECT_NEAR(left.label.x, -888, 0.1f);
    ExpectPose(left.pointer, {-75, 0}, 90);

    const LabelledArrow above = PlaceLabelledArrow({0, 9}, kScreen, 128, 44, kLabelMargins).value();
    EXPECT_NEAR(above.label.y, 499, 0.1f);
    ExpectPose(above.pointer, {0, 31}, 0);

    EXPECT_FALSE(PlaceLabelledArrow({0, 0}, kScreen, 128, 44, kLabelMargins));
}

// Green lasts through 80, yellow through 150, and red follows. The figure itself is cut off below
// 10 and above 2000, while the colour still goes by the real value.
TEST(HudTexts, LatencyAndFrameRateChangeColourAtTheirThresholds) {
    const std::pair<int, const char*> pings[] = {{9, "[00ff00]<10ms[-]"},     {10, "[00ff00]10ms[-]"},
                                                 {80, "[00ff00]80ms[-]"},     {81, "[ffff00]81ms[-]"},
                                                 {150, "[ffff00]150ms[-]"},   {151, "[ff0000]151ms[-]"},
                                                 {2000, "[ff0000]2000ms[-]"}, {2001, "[ff0000]>2000ms[-]"}};
    for (const auto& [ping, text] : pings) EXPECT_EQ(PingText(ping), text);

    const std::pair<int, const char*> rates[] = {
        {20, "[00ff00]20[-]"}, {19, "[ffff00]19[-]"}, {15, "[ffff00]15[-]"}, {14, "[ff0000]14[-]"}};
    for (const auto& [rate, text] : rates) EXPECT_EQ(FrameRateText(rate), text);
}

// The sound's number is the streak less two, so 3 gives 001 and 7 gives 005; a streak of 9 stays
// at 006. Short streaks and the boss still get a text key, but an empty sound.
TEST(HudTexts, StreaksAreCalledFromThreeToEightButNeverAgainstTheBoss) {
    const std::tuple<int, bool, const char*, const char*> cases[] = {
        {2, false, "BattlePanel_018", ""},
        {3, false, "BattlePanel_025", "killrs_001"},
        {7, false, "BattlePanel_021", "killrs_005"},
        {9, false, "BattlePanel_020", "killrs_006"},
        {5, true, "BattlePanel_019", ""}};
    for (const auto& [streak, boss, key, sound] : cases) {
        EXPECT_EQ(CallForKill(streak, boss).key, key);
        EXPECT_EQ(CallForKill(streak, boss).sound, sound);
    }
}

// A leading colour code takes eight characters and stays outside the brackets, so that it colours
// them too.
TEST(HudTexts, ATeamNameTooShortForAColourCodeIsBracketedWhole) {
    EXPECT_EQ(InBrackets("[5AB0F0]Blue Jays"), "[5AB0F0](Blue Jays)");
    EXPECT_EQ(InBrackets("Owls"), "(Owls)");
}

TEST(TalentRoll, RedrawsFromAllCandidatesUntilEachPickIsNew) {
    const t_talent a{.id = 1}, b{.id = 2}, c{.id = 3}, d{.id = 4};
    const std::vector<const t_talent*> four = {&a, &b, &c, &d};
    const auto ids = [](const std::vector<TalentReel>& reels) {
        std::vector<std::vector<int>> out;
        for (const TalentReel& reel : reels) out.push_back({reel.above->id, reel.offer->id, reel.below->id});
        return out;
    };
    const auto draw = [](std::vector<double> sequence, const std::vector<const t_talent*>& candidates) {
        BattleOperation::rands = std::move(sequence);
        // Both the sequence and the index are static, so without this reset a draw would start
        // where the previous one stopped.
        BattleOperation::rand_index = 0;
        return DrawTalentReels(candidates);
    };

    // 0.1 picks the first of four, 0.3 the second, 0.6 the third, 0.9 the fourth.
    const std::vector<double> sequence = {0.1, 0.1, 0.3, 0.6,   // offers a, b, c: the second a is drawn again
                                          0.1, 0.9, 0.3,        // a's decoys
                                          0.1, 0.9,             // b's
                                          0.6, 0.3, 0.3, 0.1};  // c's
    // All offers are drawn before the first decoy. For a's reel 0.1 hits a itself and is drawn
    // again, then 0.9 puts d above and 0.3 puts b below: {4, 1, 2}. For c's reel 0.6 hits c, 0.3
    // gives b, the second 0.3 repeats b, and 0.1 gives a: {2, 3, 1}.
    EXPECT_EQ(ids(draw(sequence, four)), (std::vector<std::vector<int>>{{4, 1, 2}, {1, 2, 4}, {2, 3, 1}}));

    // Too few to tell apart: what is left is offered, and a reel shows its offer where no decoy remains.
    EXPECT_EQ(ids(draw({0.9, 0.2, 0.7, 0.1}, {&a, &b})),
              (std::vector<std::vector<int>>{{1, 2, 2}, {2, 1, 1}}));
    EXPECT_EQ(ids(draw({0.5}, {&c})), (std::vector<std::vector<int>>{{3, 3, 3}}));
    EXPECT_TRUE(draw({0.5}, {}).empty());
}

}  // namespace
}  // namespace game
