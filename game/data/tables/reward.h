#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace game {

/// Values of `Rds::type`.
enum RewardType : int {
    kRewardResource = 1,
    kRewardItem = 2,
    kRewardRole = 3,
    kRewardAvatar = 4,
    kRewardChest = 5,
    kRewardHeadFrame = 6,
    kRewardFashion = 7,
};

/// Ids of t_resource.
enum ResourceId : int {
    kResourceGold = 1,
    kResourceJewel = 2,
    kResourceExp = 3,
    kResourceSnow = 4,
    kResourceCup = 6,
    kResourceAchievePoint = 7,
    kResourceActivity = 8,  ///< The points of the daily reward bar.
    kResourceToken = 9,
    kResourceTokenPoint = 10,
};

/// One granted reward.
struct Rds {
    int type = 0;    ///< A `RewardType`.
    int value1 = 0;  ///< The id within the type.
    int value2 = 0;  ///< The amount, for resources and items.
    int value3 = 0;

    bool operator==(const Rds&) const = default;
};

/// The type of bonus or passive that raises an out-of-battle attribute. Types 1 and 2 act in battle.
inline constexpr int kBonusOutOfBattle = 3;

/// One bonus of a head frame, an account level or a VIP card.
struct fQua {
    int type = 0;
    int param1 = 0;  ///< Out of battle: the attribute raised.
    int param2 = 0;
    int param3 = 0;  ///< Out of battle: the amount.

    bool operator==(const fQua&) const = default;
};

/// The out-of-battle attributes that the game reads (ids of t_attr).
enum OutAttr : int {
    kAttrColor2LevelDiscount = 3,  ///< Percent off the gold that levels a role of colour 2.
    kAttrColor3LevelDiscount = 4,
    kAttrChestGold = 5,     ///< Flat gold added to a chest.
    kAttrChestTimeCut = 6,  ///< Percent off a chest's unlock time.
    kAttrBattleGold = 7,
    kAttrBattleGoldCap = 8,
};

/// Gives one player's out-of-battle attribute by number.
using OutAttrReader = std::function<int(int id)>;

/// What every grantable thing derives from, so that one widget can show any of them. Each table fills only
/// its own fields.
struct tdic_reward {
    int id = 0;
    std::string name;
    int price = 0;  ///< Items.
    int color = 0;  ///< Quality.
    int type = 0;
    int sell_type = 0;  ///< Items: the resource it sells for.
    int sell = 0;
    std::string desc;
    std::string icon;

    // Resources.
    std::string small_icon;
    std::string mid_icon;

    // Items.
    int def1 = 0;  ///< The role of a fragment, the t_itembox row of a box.
    int def2 = 0;
    int def3 = 0;
    int def4 = 0;
    int level = 0;

    // Roles. Each `_add` is the growth per role level above 1.
    int sex = 0;
    std::array<std::string, 4> yy;  ///< Voice sounds.
    int hp = 0;
    int hp_add = 0;
    int atk = 0;
    int atk_add = 0;
    int def = 0;
    int def_add = 0;
    int range = 0;
    int aspeed = 0;
    int speed = 0;
    std::vector<int> gskills;  ///< Passives (t_role_buff).
    std::vector<int> bskills;  ///< Skills (t_role_skill).
    int suipian_id = 0;        ///< The fragment item.
    int suipian_cost = 0;      ///< Fragments that unlock it; the account level when `get_type` is 1.
    std::string res;           ///< The model.
    int get_type = 0;          ///< How it is obtained.
    int pf_x = 0;
    int pf_y = 0;
    int pf_z = 0;

    // Avatars, head frames and fashions.
    int role_id = 0;
    std::string desc1;
    std::string desc2;
    int lock_state = 0;  ///< 1: not offered on its screen.

    // Chests. No table fills `item_type`, `value`, `get_time` or `past_type`.
    int treasure_num = 0;
    int item_type = 0;
    int item_num = 0;
    int gold_max = 0;
    int gold_min = 0;
    int value = 0;
    float get_time = 0;
    int past_type = 0;
    int time = 0;  ///< Seconds to unlock.

    std::string big_icon;  ///< Head frames.

    // Fashions.
    std::string model;
    std::string hit_effect;
    std::string down_effect;
    std::string show;
    int buchang = 0;  ///< Compensation for winning it a second time.
    int param_type = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
};

}  // namespace game
