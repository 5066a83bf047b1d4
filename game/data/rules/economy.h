#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/rules/possessions.h"
#include "game/data/tables/shop_tables.h"

/// What the shop, the roulette, the sale of items and the daily sign-in cost and give. The client decides
/// with these whether to ask, and the local server books with them what it answers.
namespace game::rules {

/// Values of `tdic_shop::type`: the shop page that lists a row.
enum ShopPage : int { kShopRoles = 1, kShopItems = 2, kShopEffects = 3, kShopRoulette = 4 };

/// The shop row that prices one roulette draw.
inline constexpr int kRouletteRow = 5001;
inline constexpr int kRouletteCells = 10;
inline constexpr int kDrawsPerDay = 10;
/// The progress counted for a role bought, and for a role fragment sold.
inline constexpr int kProgressRoleBought = 40;
inline constexpr int kProgressFragmentSold = 240;
/// A role is bought one at a time; anything else up to this many.
inline constexpr int kMostBoughtAtOnce = 100;
inline constexpr int kSignBonusWhileCardRuns = 3;
/// The rewarded video: what one pays, and how many pay in a day.
inline constexpr int kJewelsPerVideo = 20;
inline constexpr int kVideosPerDay = 5;

/// The player's amount of a resource id; -1 for one the record does not hold.
int ResourceAmount(const kez::player_t& player, int id);
/// What a price can be paid from: a negative amount counts as none.
int Spendable(const kez::player_t& player, int id);

/// `n` moved by `step`, kept within 1 and `limit` (1 when the limit is below 1).
int StepQuantity(int n, int step, int limit);
/// How many of a row one purchase may take.
int BuyLimit(const tdic_shop& row);
/// The price of `n` units, or nothing when it does not fit an int.
std::optional<int> PriceOf(int unit_price, int n);

/// Why a purchase, sale or use cannot go ahead; `kOk` when it can.
enum class Refused { kOk, kUnknown, kQuantity, kShort, kOwned, kLevel, kNotUsable, kLimit };

Refused CheckBuy(const kez::player_t& player, const Roles& roles, const tdic_shop* row, int n);
Refused CheckSell(const kez::player_t& player, const tdic_reward* item, int n);
Refused CheckUse(const kez::player_t& player, const tdic_reward* item, int n);

/// What `n` units of a row give.
Rds BoughtReward(const tdic_shop& row, int n);
/// What selling `n` of an item gives.
Rds SaleReward(const tdic_reward& item, int n);

/// The roulette's ten cells, read from the shop rows that the player record lists in `duobao_items`; empty
/// unless all ten are there, in which case no draw can be made.
std::vector<Rds> RouletteCells(const kez::player_t& player);
/// What a draw landing on `cell` gives: a fashion already owned turns into its compensation in snow.
Rds DrawnReward(const kez::player_t& player, const Rds& cell);

/// Whether the month or the year card runs at server time `now`.
bool CardRuns(const kez::player_t& player, std::uint64_t now);
/// Today's sign-in reward, tripled while a card runs; nothing when the day has no row.
std::optional<Rds> SignReward(const kez::player_t& player, std::uint64_t now);
/// The jewels that buying a year card refunds for the days left on a running month card: one for every
/// started tenth of a day.
int MonthCardRefund(std::uint64_t month_card_end, std::uint64_t now);

}  // namespace game::rules
