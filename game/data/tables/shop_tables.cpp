/*
 * Loads the tables of the lobby's economy into static maps and answers lookups from them. Each
 * loader names its columns in file order, empties its map, then has every row take the entry under
 * the key in column 0 and fill it. The lookups return pointers into those maps, so they find
 * nothing before the loader has run, and a pointer must not be kept across a reload. The chest
 * getters work out a player's bonuses on each call and leave the loaded row as it is.
 */
#include "game/data/tables/shop_tables.h"

#include "engine/core/log.h"
#include "game/data/tables/table.h"

namespace game {

OrderedMap<int, tdic_shop> ShopTables::tdic_shopDic;
OrderedMap<int, tdic_chest> ShopTables::tdic_chestDic;
OrderedMap<int, tdic_itembox> ShopTables::t_item_box;
OrderedMap<int, tdic_recharge> ShopTables::tdic_rechargeDic;
OrderedMap<int, tdic_sign> ShopTables::tdic_signDic;
OrderedMap<int, tdic_daily_reward> ShopTables::t_daily_reward;
OrderedMap<int, tdic_withdrawal> ShopTables::t_withdrawal;

int tdic_chest::get_time(const OutAttrReader& out_attr) const {
    // The cut is a percentage: 90 seconds with a cut of 15 give 85 * 90 / 100 = 76, the fraction
    // being dropped. The division comes last because 85 / 100 in whole numbers would already be 0.
    return (100 - out_attr(kAttrChestTimeCut)) * time / 100;
}

int tdic_chest::get_gold_min(const OutAttrReader& out_attr) const {
    // The bonus is a flat amount and the maximum gets the same one, so 100 to 200 with a bonus of
    // 30 becomes 130 to 230.
    return gold_min + out_attr(kAttrChestGold);
}

int tdic_chest::get_gold_max(const OutAttrReader& out_attr) const {
    return gold_max + out_attr(kAttrChestGold);
}

const tdic_shop* ShopTables::get_t_shop(int id) { return tdic_shopDic.Find(id); }
const tdic_itembox* ShopTables::get_t_item_box(int id) { return t_item_box.Find(id); }
const tdic_recharge* ShopTables::get_t_recharge(int id) { return tdic_rechargeDic.Find(id); }
const tdic_sign* ShopTables::get_t_sign(int id) { return tdic_signDic.Find(id); }
const tdic_daily_reward* ShopTables::get_t_daily_reward(int id) { return t_daily_reward.Find(id); }
const tdic_withdrawal* ShopTables::get_tdic_withdrawal(int id) { return t_withdrawal.Find(id); }

const tdic_shop* ShopTables::get_shop_by_item(int id) {
    // Only `value1` is compared, whatever the offer's `item_type`. The scan is linear and gives
    // null when nothing matches.
    return FindFirst(tdic_shopDic, [&](const tdic_shop& offer) { return offer.value1 == id; });
}

const tdic_chest* ShopTables::get_t_chest(int id) {
    const tdic_chest* chest = tdic_chestDic.Find(id);
    if (!chest) engine::Log::Error("get_t_chest:{}", id);
    return chest;
}

void ShopTables::parse_t_shop(const TableSource& source) {
    // The order is that of the file, not of the struct: `past_type` comes before `price` here.
    // Swapping two number members would still compile and load each with the other's cells.
    constexpr Columns columns{&tdic_shop::id,     &tdic_shop::type,      &tdic_shop::item_type,
                              &tdic_shop::value1, &tdic_shop::value2,    &tdic_shop::value3,
                              &tdic_shop::name,   &tdic_shop::past_type, &tdic_shop::price,
                              &tdic_shop::icon,   &tdic_shop::color,     &tdic_shop::pre_item};
    tdic_shopDic.Clear();
    for (const Row& row : Table(source, "t_shop")) {
        // A repeated id starts again from a blank entry, so nothing of the earlier row shows
        // through, but it keeps that row's place in the order `get_shop_by_item` searches.
        tdic_shop& offer = row.ReplaceIn(tdic_shopDic);
        row.Read(offer, columns);
    }
}

void ShopTables::parse_t_chest(const TableSource& source) {
    constexpr Columns columns{&tdic_chest::id,
                              Skip{},
                              Translated(&tdic_chest::name),
                              &tdic_chest::color,
                              &tdic_chest::icon,
                              Skip{},
                              &tdic_chest::time,
                              &tdic_chest::gold_min,
                              &tdic_chest::gold_max,
                              &tdic_chest::item_num,
                              &tdic_chest::treasure_num};
    tdic_chestDic.Clear();
    for (const Row& row : Table(source, "t_chest")) {
        tdic_chest& chest = row.ReplaceIn(tdic_chestDic);
        row.Read(chest, columns);
    }
}

void ShopTables::parse_t_item_box(const TableSource& source) {
    constexpr Columns columns{&tdic_itembox::id, Skip{}, &tdic_itembox::index};
    t_item_box.Clear();
    for (const Row& row : Table(source, "t_itembox")) {
        constexpr int kFirstGroup = 3;
        constexpr int kGroupWidth = 5;
        tdic_itembox& box = row.ReplaceIn(t_item_box);
        row.Read(box, columns);
        // The groups are read by hand because their number follows from the table's width: 14
        // columns give (14 - 3) / 5 = 2 groups, at columns 3 and 8, with column 13 left over. The
        // first four cells of a group make the reward and the fifth is passed over.
        box.rewards = row.Rewards(kFirstGroup, (row.columns() - kFirstGroup) / kGroupWidth, Keep::kNonZero,
                                  kGroupWidth);
    }
}

void ShopTables::parse_t_recharge(const TableSource& source) {
    constexpr Columns columns{&tdic_recharge::id,
                              Skip{},
                              Translated(&tdic_recharge::name),
                              &tdic_recharge::type,
                              &tdic_recharge::check,
                              &tdic_recharge::price,
                              &tdic_recharge::icon,
                              &tdic_recharge::value,
                              &tdic_recharge::code,
                              Translated(&tdic_recharge::desc)};
    tdic_rechargeDic.Clear();
    // A row whose `check` is 2 is stored like the others, so `get_t_recharge` finds it too.
    for (const Row& row : Table(source, "t_recharge")) {
        tdic_recharge& offer = row.ReplaceIn(tdic_rechargeDic);
        row.Read(offer, columns);
    }
}

void ShopTables::parse_t_sign(const TableSource& source) {
    constexpr Columns columns{&tdic_sign::id,
                              Skip{},
                              Translated(&tdic_sign::day),
                              &tdic_sign::type,
                              &tdic_sign::value1,
                              &tdic_sign::value2,
                              &tdic_sign::value3};
    tdic_signDic.Clear();
    for (const Row& row : Table(source, "t_sign")) {
        tdic_sign& sign = row.ReplaceIn(tdic_signDic);
        row.Read(sign, columns);
    }
}

void ShopTables::parse_t_daily_reward(const TableSource& source) {
    // The key is `id`, so finding the reward for a point total means going through the map and
    // comparing `point`.
    constexpr Columns columns{&tdic_daily_reward::id,     &tdic_daily_reward::point,
                              &tdic_daily_reward::type,   &tdic_daily_reward::value1,
                              &tdic_daily_reward::value2, &tdic_daily_reward::value3};
    t_daily_reward.Clear();
    for (const Row& row : Table(source, "t_daily_reward")) {
        tdic_daily_reward& reward = row.ReplaceIn(t_daily_reward);
        row.Read(reward, columns);
    }
}

void ShopTables::parse_t_withdrawal(const TableSource& source) {
    constexpr Columns columns{&tdic_withdrawal::id,          Skip{2},
                              &tdic_withdrawal::initial_num, &tdic_withdrawal::min_num,
                              &tdic_withdrawal::max_num,     &tdic_withdrawal::tax_bum,
                              &tdic_withdrawal::ratio_num,   &tdic_withdrawal::changer_num};
    t_withdrawal.Clear();
    for (const Row& row : Table(source, "t_withdrawal")) {
        // Unlike the other loaders here, this one takes a repeated id as a data error instead of
        // letting the last row win.
        tdic_withdrawal& limits = row.AddTo(t_withdrawal);
        row.Read(limits, columns);
        engine::Log::Write(engine::LogLevel::kRoutineError, fmt::format(" tdic.max_num:{}", limits.max_num));
    }
}

}  // namespace game
