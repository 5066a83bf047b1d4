#include <gtest/gtest.h>

#include "game/battle_view/hud/arrow_geometry.h"
#include "game/battle_view/hud/hud_texts.h"

namespace game {
namespace {

const Vec2 kScreen(1920, 1080);

void ExpectPose(const ArrowPose& pose, Vec2 position, float turn) {
    EXPECT_NEAR(pose.position.x, position.x, 0.5f);
    EXPECT_NEAR(pose.position.y, position.y, 0.5f);
    EXPECT_NEAR(pose.turn, turn, 0.1f);
}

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
        ExpectPose(PlaceArrow(direction, kScreen).value(), position, turn);
    }
    EXPECT_FALSE(PlaceArrow({0, 0}, kScreen));
}

TEST(ArrowGeometry, ALabelCarriesItsPointerOnTheOuterSide) {
    const LabelledArrow left = PlaceLabelledArrow({-9, 0}, kScreen, 128, 44).value();
    EXPECT_NEAR(left.label.x, -888, 0.1f);
    ExpectPose(left.pointer, {-75, 0}, 90);

    const LabelledArrow above = PlaceLabelledArrow({0, 9}, kScreen, 128, 44).value();
    EXPECT_NEAR(above.label.y, 499, 0.1f);
    ExpectPose(above.pointer, {0, 31}, 0);

    EXPECT_FALSE(PlaceLabelledArrow({0, 0}, kScreen, 128, 44));
}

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

TEST(HudTexts, ATeamNameTooShortForAColourCodeIsBracketedWhole) {
    EXPECT_EQ(InBrackets("[5AB0F0]Blue Jays"), "[5AB0F0](Blue Jays)");
    EXPECT_EQ(InBrackets("Owls"), "(Owls)");
}

}  // namespace
}  // namespace game
