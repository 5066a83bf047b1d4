/*
 * Pins the arithmetic of quantities, prices, chest skipping, card refunds and token amounts, and
 * the checks made before a purchase. The functions under test get what they need as arguments, the
 * current time included, so no test here loads tables or sets a clock. Times are in milliseconds
 * and token amounts are whole ten-thousandths of a token. Input outside the allowed range is met
 * with a clamp, an empty optional or a refusal code.
 */
#include <gmock/gmock.h>

#include "game/data/rules/chest_clock.h"
#include "game/data/rules/economy.h"
#include "game/data/rules/tokens.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"

namespace game::rules {
namespace {

TEST(EconomyRules, QuantitiesStayWithinOneAndTheLimit) {
    // The lower bound of 1 beats the limit: 3 + 1 within 0 and 1 + 10 within -4 both give 1. In
    // the last two rows the plain int sum would overflow, so the clamp has to work without ever
    // forming it in an int.
    const struct {
        int n, step, limit, expected;
    } cases[] = {
        {95, 10, 100, 100},
        {5, -10, 100, 1},
        {1, 1, 1, 1},
        {1, 10, 7, 7},
        {7, -1, 7, 6},
        {3, 1, 0, 1},
        {1, 10, -4, 1},
        {2147483647, 10, 100, 100},
        {-2147483647, -10, 100, 1},
    };
    for (const auto& [n, step, limit, expected] : cases)
        EXPECT_EQ(StepQuantity(n, step, limit), expected) << n << " + " << step << " within " << limit;
    EXPECT_EQ(PriceOf(10, 3), 30);
    // The product is 3,000,000,000, more than a 32-bit int can hold, so there is no price instead
    // of a wrapped one.
    EXPECT_EQ(PriceOf(1'000'000, 3000), std::nullopt);
    EXPECT_EQ(PriceOf(10, -1), std::nullopt);
}

TEST(EconomyRules, ChestsCostAJewelForEveryStartedThreeMinutes) {
    // The time left is divided by 180,000 ms and rounded up, so 180,000 still costs 1, 180,001
    // costs 2 and three hours cost 60.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 0},       {1, 1},       {179'999, 1},
                                                             {180'000, 1}, {180'001, 2}, {10'800'000, 60}};
    for (const auto& [left, jewels] : cases) EXPECT_EQ(SkipCost(left), jewels) << left;
    EXPECT_EQ(TimeLeft(1000, 400), 600u);
    EXPECT_EQ(TimeLeft(1000, 1000), 0u);
    EXPECT_EQ(TimeLeft(1000, 5000), 0u) << "a deadline in the past leaves nothing, not years";
}

TEST(EconomyRules, AYearCardRefundsEveryStartedTenthOfADay) {
    constexpr std::uint64_t kNow = 1'700'000'000'000;
    // A tenth of a day is 8,640,000 ms. Three days and 1 ms are 30 full tenths and one just
    // started, hence 31.
    EXPECT_EQ(MonthCardRefund(kNow + 3 * 86'400'000 + 1, kNow), 31);
    EXPECT_EQ(MonthCardRefund(kNow + 8'640'000, kNow), 1);
    EXPECT_EQ(MonthCardRefund(kNow, kNow), 0);
    // The times are unsigned, so an end that has passed must be caught before subtracting, or the
    // difference would be huge.
    EXPECT_EQ(MonthCardRefund(kNow - 1, kNow), 0);
}

TEST(EconomyRules, TokenAmountsAreReadExactlyToFourDecimals) {
    // Digits after the fourth decimal are cut, not rounded: 1.23456789 gives 12,345. An amount
    // that comes to zero is refused like unreadable text, so a result is always positive. The
    // largest uint64 is written 1844674407370955.1615 here, and larger amounts stop at it.
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"12.5", 125'000},
        {"1.2345", 12'345},
        {"1.23456789", 12'345},
        {"0.0001", 1},
        {"7", 70'000},
        {"7.", 70'000},
        {".5", 5'000},
        {"0", std::nullopt},
        {"0.00001", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"1e5", std::nullopt},
        {"-3", std::nullopt},
        {"+12", 120'000},
        {"+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"99999999999999999999999", std::numeric_limits<std::uint64_t>::max()},
        {"1844674407370955.1616", std::numeric_limits<std::uint64_t>::max()},
        {"1844674407370955.1615", std::numeric_limits<std::uint64_t>::max()},
        {"1844674407370955.1614", std::numeric_limits<std::uint64_t>::max() - 1},
    };
    for (const auto& [typed, amount] : cases) EXPECT_EQ(ParseTokenAmount(typed), amount) << typed;
}

TEST(EconomyRules, TypedAndSteppedAmountsKeepToTheirLimits) {
    const TokenLimits withdraw = TokenLimits::Default(kPointsToTokensRule);
    EXPECT_EQ(TypedWithdrawal(withdraw, "12.5"), 125'000u);
    // 500 tokens are 5,000,000 units and are cut to the maximum of 1,000,000; text that gives no
    // amount falls to the minimum of 100,000.
    EXPECT_EQ(TypedWithdrawal(withdraw, "500"), 1'000'000u);
    EXPECT_EQ(TypedWithdrawal(withdraw, "abc"), 100'000u);
    EXPECT_EQ(TypedWithdrawal(withdraw, ""), 100'000u);
    EXPECT_EQ(TypedWithdrawal(withdraw, "99999999999999999999"), 1'000'000u);
    EXPECT_EQ(StepWithdrawal(withdraw, 100'000, -1), 100'000u);
    EXPECT_EQ(StepWithdrawal(withdraw, 1'000'000, 1), 1'000'000u);
    // One step is 10,000 units. A direction of 0 goes to the minimum and does not keep the amount.
    EXPECT_EQ(StepWithdrawal(withdraw, 125'000, -1), 115'000u);
    EXPECT_EQ(StepWithdrawal(withdraw, 125'000, 0), 100'000u);

    const TokenLimits exchange = TokenLimits::Default(kTokensToJewelsRule);
    // Exchanges go in whole hundreds: 12,345 is cut to 12,300, and 0.001, only 10 units, is raised
    // to 100.
    EXPECT_EQ(TypedExchange(exchange, "1.2345"), 12'300u);
    EXPECT_EQ(TypedExchange(exchange, "0.001"), 100u);
    EXPECT_TRUE(IsTokenAmountAllowed(exchange, kTokensToJewelsRule, 12'300));
    EXPECT_FALSE(IsTokenAmountAllowed(exchange, kTokensToJewelsRule, 12'345));
    EXPECT_FALSE(IsTokenAmountAllowed(withdraw, kPointsToTokensRule, 99'999));
}

TEST(EconomyRules, ShortagesAndOwnershipStopAPurchase) {
    kez::player_t player;
    player.set_jewel(25);
    const tdic_shop horn{.id = 1,
                         .type = kShopItems,
                         .item_type = kRewardItem,
                         .value1 = 7,
                         .value2 = 1,
                         .price = 10,
                         .past_type = kResourceJewel};
    const tdic_shop role{.id = 2,
                         .type = kShopRoles,
                         .item_type = kRewardRole,
                         .value1 = 1001,
                         .price = 5,
                         .past_type = kResourceJewel};
    const tdic_shop fashion{.id = 3,
                            .type = kShopEffects,
                            .item_type = kRewardFashion,
                            .value1 = 101,
                            .price = 5,
                            .past_type = kResourceJewel};
    // Two horns cost 20 of the 25 jewels; a third would bring the price to 30.
    EXPECT_EQ(CheckBuy(player, {}, &horn, 2), Refused::kOk);
    EXPECT_EQ(CheckBuy(player, {}, &horn, 3), Refused::kShort);
    EXPECT_EQ(CheckBuy(player, {}, nullptr, 1), Refused::kUnknown);
    // Two roles would cost 10, which the player can pay, so the quantity alone causes the refusal.
    EXPECT_EQ(CheckBuy(player, {}, &role, 2), Refused::kQuantity);
    const Roles owner = {std::make_shared<kez::role_t>()};
    // Ownership is decided by the role's template id against the entry's value1, not by the shop
    // id.
    owner[0]->set_template_id(1001);
    EXPECT_EQ(CheckBuy(player, owner, &role, 1), Refused::kOwned);
    player.add_fashion_id(101);
    EXPECT_EQ(CheckBuy(player, {}, &fashion, 1), Refused::kOwned);
    player.set_jewel(-5);
    EXPECT_EQ(CheckBuy(player, {}, &horn, 1), Refused::kShort) << "a debt pays for nothing";
    // value2 is the amount in one purchase, so three purchases give 1 * 3 of item 7.
    EXPECT_EQ(BoughtReward(horn, 3), (Rds{kRewardItem, 7, 3, 0}));
}

}  // namespace
}  // namespace game::rules
