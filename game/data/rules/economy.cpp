/*
 * Works out prices, refusals and rewards from table rows and the player record, and changes
 * neither. Each check returns the first reason that applies, so the order of its tests decides
 * what the player is told. The reward functions do not repeat the checks, so a purchase or sale
 * should pass its check before its reward is computed.
 */
#include "game/data/rules/economy.h"

#include <algorithm>
#include <limits>

#include "game/data/rules/bonuses.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"

namespace game::rules {
namespace {

// A day has 86,400,000 ms.
constexpr std::uint64_t kMsPerTenthOfADay = 8'640'000;

// Only roles and fashions can be owned already; other kinds never block a purchase.
bool Owns(const kez::player_t& player, const Roles& roles, const tdic_shop& row) {
    switch (row.item_type) {
        case kRewardRole:
            return FindRoleOfTemplate(roles, row.value1) != nullptr;
        case kRewardFashion:
            return Contains(player.fashion_id(), row.value1);
        default:
            return false;
    }
}

}  // namespace

int ResourceAmount(const kez::player_t& player, int id) {
    switch (id) {
        case kResourceGold:
            return player.gold();
        case kResourceJewel:
            return player.jewel();
        case kResourceExp:
            return player.exp();
        case kResourceSnow:
            return player.snow();
        case kResourceCup:
            return player.cup();
        case kResourceAchievePoint:
            return player.achieve_point();
        default:
            return -1;
    }
}

// The -1 of an unknown resource becomes 0 here, so it cannot pay any price above 0.
int Spendable(const kez::player_t& player, int id) { return std::max(0, ResourceAmount(player, id)); }

int StepQuantity(int n, int step, int limit) {
    // The sum is widened first, so a large step cannot overflow. From 95, a step of 10 with a
    // limit of 100 gives 100.
    const long long moved = static_cast<long long>(n) + step;
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
    return static_cast<int>(std::clamp<long long>(moved, 1, std::max(limit, 1)));
}

int BuyLimit(const tdic_shop& row) { return row.item_type == kRewardRole ? 1 : kMostBoughtAtOnce; }

std::optional<int> PriceOf(int unit_price, int n) {
    // Multiplied in 64 bits and then tested: 30,000 times 100,000 is 3,000,000,000, which an int
    // cannot hold, so there is no price.
    const long long price = static_cast<long long>(unit_price) * n;
    if (price < 0 || price > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(price);
}

Refused CheckBuy(const kez::player_t& player, const Roles& roles, const tdic_shop* row, int n) {
    // The null test must stay first, as the later tests read the row. Roulette rows lie outside
    // the accepted pages and count as unknown.
    if (!row || row->type < kShopRoles || row->type > kShopEffects) return Refused::kUnknown;
    if (n < 1 || n > BuyLimit(*row)) return Refused::kQuantity;
    // A fashion is owned once, so a second in the same purchase would be paid for and never given.
    if (row->item_type == kRewardFashion && n > 1) return Refused::kQuantity;
    if (Owns(player, roles, *row)) return Refused::kOwned;
    const std::optional<int> price = PriceOf(row->price, n);
    // A price too large for an int is reported as too little money, while CheckSell reports it as
    // a wrong quantity.
    if (!price || Spendable(player, row->past_type) < *price) return Refused::kShort;
    return Refused::kOk;
}

Refused CheckSell(const kez::player_t& player, const tdic_reward* item, int n) {
    if (!item) return Refused::kUnknown;
    if (n < 1) return Refused::kQuantity;
    if (ItemCount(player, item->id) < n) return Refused::kShort;
    // This keeps the product in SaleReward within an int.
    if (!PriceOf(item->sell, n)) return Refused::kQuantity;
    return Refused::kOk;
}

Refused CheckUse(const kez::player_t& player, const tdic_reward* item, int n) {
    if (!item) return Refused::kUnknown;
    if (item->type != kItemBox) return Refused::kNotUsable;
    if (n < 1) return Refused::kQuantity;
    if (ItemCount(player, item->id) < n) return Refused::kShort;
    // The level comes last, so a player who lacks the item hears of that first.
    if (player.level() < item->level) return Refused::kLevel;
    return Refused::kOk;
}

Rds BoughtReward(const tdic_shop& row, int n) {
    // Only resources and items scale with n, and an amount below 1 counts as 1: value2 of 0 bought
    // 3 times gives 3, and value2 of 5 gives 15. For other kinds value2 passes through unchanged.
    return {row.item_type, row.value1,
            row.item_type == kRewardResource || row.item_type == kRewardItem ? std::max(row.value2, 1) * n
                                                                             : row.value2,
            row.value3};
}

Rds SaleReward(const tdic_reward& item, int n) { return {kRewardResource, item.sell_type, item.sell * n, 0}; }

std::vector<Rds> RouletteCells(const kez::player_t& player) {
    std::vector<Rds> cells;
    for (const int id : player.duobao_items()) {
        const tdic_shop* row = Config::get_t_shop(id);
        // One missing row empties the whole wheel, since skipping it would shift the later cells
        // to other positions.
        if (!row) return {};
        cells.push_back({row->item_type, row->value1, row->value2, row->value3});
    }
    if (cells.size() < kRouletteCells) return {};
    // Entries past the tenth are dropped.
    cells.resize(kRouletteCells);
    return cells;
}

Rds DrawnReward(const kez::player_t& player, const Rds& cell) {
    if (cell.type != kRewardFashion || !Contains(player.fashion_id(), cell.value1)) return cell;
    const t_fashion* fashion = Config::get_t_fashion(cell.value1);
    // A fashion without a row still turns into snow, but of amount 0.
    return {kRewardResource, kResourceSnow, fashion ? fashion->buchang : 0, 0};
}

bool CardRuns(const kez::player_t& player, std::uint64_t now) { return NameColor(player, now) != 0; }

std::optional<Rds> SignReward(const kez::player_t& player, std::uint64_t now) {
    // The index is the day before the one looked up: a sign_index of 0 reads row 1.
    const tdic_sign* day = Config::get_t_sign(player.sign_index() + 1);
    if (!day) return std::nullopt;
    Rds reward{day->type, day->value1, day->value2, day->value3};
    // Only value2 is tripled, so 20 becomes 60.
    if (CardRuns(player, now)) reward.value2 *= kSignBonusWhileCardRuns;
    return reward;
}

int MonthCardRefund(std::uint64_t month_card_end, std::uint64_t now) {
    // Also keeps the unsigned subtraction below from wrapping round.
    if (month_card_end <= now) return 0;
    const std::uint64_t left = month_card_end - now;
    // Rounds up: one day and 1 ms left is ten full tenths and a started one, so 11 jewels.
    return static_cast<int>(left / kMsPerTenthOfADay + (left % kMsPerTenthOfADay != 0 ? 1 : 0));
}

}  // namespace game::rules
