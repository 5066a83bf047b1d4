#pragma once

#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/reward.h"
#include "game/data/tables/table_source.h"

namespace game {

/// One offer of the shop.
struct tdic_shop {
    int id = 0;
    int type = 0;       ///< The page it is on.
    int item_type = 0;  ///< With the three values, the reward it sells.
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    std::string name;
    int value = 0;  ///< Filled by no table.
    int price = 0;
    int past_type = 0;  ///< The resource it is paid with.
    std::string icon;
    int color = 0;
    int pre_item = 0;
};

struct tdic_chest : tdic_reward {
    // Unlock seconds and gold range, after the bonuses of the player whose attributes are given.
    int get_time(const OutAttrReader& out_attr) const;
    int get_gold_min(const OutAttrReader& out_attr) const;
    int get_gold_max(const OutAttrReader& out_attr) const;

    // The same for the signed-in player; defined with the player store.
    int get_time() const;
    int get_gold_min() const;
    int get_gold_max() const;
};

/// A box that opens into listed rewards.
struct tdic_itembox {
    int id = 0;
    int index = 0;  ///< What the client sends to open it.
    std::vector<Rds> rewards;
};

struct tdic_recharge {
    int id = 0;
    std::string name;
    int type = 0;   ///< 1: jewels; 2: month card; otherwise year card.
    int check = 0;  ///< 2: not listed.
    int price = 0;
    std::string icon;
    int value = 0;     ///< Jewels or days.
    std::string code;  ///< The payment service's product code.
    std::string desc;
};

/// The reward of one sign-in day.
struct tdic_sign {
    int id = 0;
    std::string day;
    int type = 0;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
};

/// The reward for reaching `point` activity points in a day.
struct tdic_daily_reward {
    int id = 0;
    int point = 0;
    int type = 0;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
};

/// The limits of one direction of the token exchange.
struct tdic_withdrawal {
    int id = 0;
    int initial_num = 0;
    int min_num = 0;
    int max_num = 0;
    int tax_bum = 0;  ///< The exchange rate.
    int ratio_num = 0;
    int changer_num = 0;  ///< The step of the add and reduce buttons.
};

/// The lobby's economy.
class ShopTables {
public:
    static OrderedMap<int, tdic_shop> tdic_shopDic;
    static OrderedMap<int, tdic_chest> tdic_chestDic;
    static OrderedMap<int, tdic_itembox> t_item_box;
    static OrderedMap<int, tdic_recharge> tdic_rechargeDic;
    static OrderedMap<int, tdic_sign> tdic_signDic;
    static OrderedMap<int, tdic_daily_reward> t_daily_reward;
    static OrderedMap<int, tdic_withdrawal> t_withdrawal;

    static const tdic_shop* get_t_shop(int id);
    /// The first offer whose `value1` is `id`.
    static const tdic_shop* get_shop_by_item(int id);
    /// Logs a miss.
    static const tdic_chest* get_t_chest(int id);
    static const tdic_itembox* get_t_item_box(int id);
    static const tdic_recharge* get_t_recharge(int id);
    static const tdic_sign* get_t_sign(int id);
    static const tdic_daily_reward* get_t_daily_reward(int id);
    static const tdic_withdrawal* get_tdic_withdrawal(int id);

protected:
    static void parse_t_shop(const TableSource& source);
    static void parse_t_chest(const TableSource& source);
    static void parse_t_item_box(const TableSource& source);
    static void parse_t_recharge(const TableSource& source);
    static void parse_t_sign(const TableSource& source);
    static void parse_t_daily_reward(const TableSource& source);
    static void parse_t_withdrawal(const TableSource& source);
};

}  // namespace game
