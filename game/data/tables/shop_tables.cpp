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
    return (100 - out_attr(kAttrChestTimeCut)) * time / 100;
}

int tdic_chest::get_gold_min(const OutAttrReader& out_attr) const {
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
    return FindFirst(tdic_shopDic, [&](const tdic_shop& offer) { return offer.value1 == id; });
}

const tdic_chest* ShopTables::get_t_chest(int id) {
    const tdic_chest* chest = tdic_chestDic.Find(id);
    if (!chest) engine::Log::Error("get_t_chest:{}", id);
    return chest;
}

void ShopTables::parse_t_shop(const TableSource& source) {
    tdic_shopDic.Clear();
    for (const Row& row : Table(source, "t_shop")) {
        tdic_shop& offer = row.ReplaceIn(tdic_shopDic);
        offer.id = row.Int(0);
        offer.type = row.Int(1);
        offer.item_type = row.Int(2);
        offer.value1 = row.Int(3);
        offer.value2 = row.Int(4);
        offer.value3 = row.Int(5);
        offer.name = row.Text(6);
        offer.past_type = row.Int(7);
        offer.price = row.Int(8);
        offer.icon = row.Text(9);
        offer.color = row.Int(10);
        offer.pre_item = row.Int(11);
    }
}

void ShopTables::parse_t_chest(const TableSource& source) {
    tdic_chestDic.Clear();
    for (const Row& row : Table(source, "t_chest")) {
        tdic_chest& chest = row.ReplaceIn(tdic_chestDic);
        chest.id = row.Int(0);
        chest.name = row.Translated(2);
        chest.color = row.Int(3);
        chest.icon = row.Text(4);
        chest.time = row.Int(6);
        chest.gold_min = row.Int(7);
        chest.gold_max = row.Int(8);
        chest.item_num = row.Int(9);
        chest.treasure_num = row.Int(10);
    }
}

void ShopTables::parse_t_item_box(const TableSource& source) {
    t_item_box.Clear();
    for (const Row& row : Table(source, "t_itembox")) {
        constexpr int kFirstGroup = 3;
        constexpr int kGroupWidth = 5;
        tdic_itembox& box = row.ReplaceIn(t_item_box);
        box.id = row.Int(0);
        box.index = row.Int(2);
        box.rewards = row.Rewards(kFirstGroup, (row.columns() - kFirstGroup) / kGroupWidth, Keep::kNonZero,
                                  kGroupWidth);
    }
}

void ShopTables::parse_t_recharge(const TableSource& source) {
    tdic_rechargeDic.Clear();
    for (const Row& row : Table(source, "t_recharge")) {
        tdic_recharge& offer = row.ReplaceIn(tdic_rechargeDic);
        offer.id = row.Int(0);
        offer.name = row.Translated(2);
        offer.type = row.Int(3);
        offer.check = row.Int(4);
        offer.price = row.Int(5);
        offer.icon = row.Text(6);
        offer.value = row.Int(7);
        offer.code = row.Text(8);
        offer.desc = row.Translated(9);
    }
}

void ShopTables::parse_t_sign(const TableSource& source) {
    tdic_signDic.Clear();
    for (const Row& row : Table(source, "t_sign")) {
        tdic_sign& sign = row.ReplaceIn(tdic_signDic);
        sign.id = row.Int(0);
        sign.day = row.Translated(2);
        sign.type = row.Int(3);
        sign.value1 = row.Int(4);
        sign.value2 = row.Int(5);
        sign.value3 = row.Int(6);
    }
}

void ShopTables::parse_t_daily_reward(const TableSource& source) {
    t_daily_reward.Clear();
    for (const Row& row : Table(source, "t_daily_reward")) {
        tdic_daily_reward& reward = row.ReplaceIn(t_daily_reward);
        reward.id = row.Int(0);
        reward.point = row.Int(1);
        reward.type = row.Int(2);
        reward.value1 = row.Int(3);
        reward.value2 = row.Int(4);
        reward.value3 = row.Int(5);
    }
}

void ShopTables::parse_t_withdrawal(const TableSource& source) {
    t_withdrawal.Clear();
    for (const Row& row : Table(source, "t_withdrawal")) {
        tdic_withdrawal& limits = row.AddTo(t_withdrawal);
        limits.id = row.Int(0);
        limits.initial_num = row.Int(3);
        limits.min_num = row.Int(4);
        limits.max_num = row.Int(5);
        limits.tax_bum = row.Int(6);
        limits.ratio_num = row.Int(7);
        limits.changer_num = row.Int(8);
        engine::Log::Write(engine::LogLevel::kRoutineError, fmt::format(" tdic.max_num:{}", limits.max_num));
    }
}

}  // namespace game
